#!/usr/bin/env bash
# Times the game's windowed frames on a virtual X display (Xvfb, whose OpenGL is Mesa's software
# renderer) against a plain SDL_Renderer drawing of a level's background and 64 rotated tiles on
# the same display, in one run, and prints the table the README keeps:
#   - level 8 played for 20 s, at 1920x1080 and at 3840x2160;
#   - a tour of every scene in turn (1.5 s each; the menus, then the levels), windowed at both sizes
#     and headless with a frame drawn each second; it fails unless every scene presented frames in
#     each window and no advert was shown;
#   - a path tapped from start-up as a player would, every level won: start -> store -> start ->
#     info -> start -> the valve's chapter 8 -> level 106, won (the advert after the win closed)
#     -> COMPLETE!'s next level, 107 -> its PAUSED panel shown and resumed -> shown, retry -> shown,
#     its menu -> chapter 8, at both sizes, its longest gap between presents given for each change
#     a tap makes;
#   - level 8 on SDL's software renderer, drawn by each back end, to choose between them where SDL
#     offers no accelerated renderer.
# and, below it, the most time a turn of each window's run spent making and filling textures, and
# the tapped path's changes one by one.
# Usage: [BENCH_LOGS=folder] bash bench/windowed.sh [build folder, default build]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}

source bench/display.sh
bench_prepare "windowed benchmark" "$build" Xvfb -- tarnvik tarnvik_plain_draw

work=$(mktemp -d)
xpid=
cleanup() {
  [ -n "$xpid" ] && kill "$xpid" 2> /dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

res="$build/res"
game=("$build/tarnvik" --res-dir "$res")
# Accepted terms, so that start-up goes straight to the start screen.
fresh_data() {
  rm -rf "$work/data" && mkdir -p "$work/data"
  echo '{"pierwsze_uruchomienie": false, "zaakceptowano_regulamin": true, "regulamin_wersja": "4"}' > "$work/data/ustawienia.json"
}

# Every level won, so that the start screen's valve opens chapter 8.
won_data() {
  fresh_data
  awk 'BEGIN { printf "{\"poziom_\": ["; for (i = 0; i < 999; i++) printf "%s%d", i ? "," : "", i <= 120;
    printf "], \"ruchy_\": ["; for (i = 0; i < 999; i++) printf "%s0", i ? "," : ""; printf "]}\n" }' > "$work/data/baza_danych.json"
}

# Level 8: start-up, a 100 ms fade into the level, then 20 s of play with a tile tapped now and
# then (the board's 3 x 4 tiles lie 80 units apart around the screen's centre).
{
  echo "wait 3500"
  for i in $(seq 0 9); do
    echo "tap $((200 + 80 * (i % 4))) $((100 + 80 * (i % 3)))"
    echo "wait 2000"
  done
  echo "quit"
} > "$work/gra8.script"
# The tapped path, 1.5 s on each screen (content units: the start screen's store and info icons at
# its left edge, the valve at its centre, a menu's back button in its corner, chapter 8's first
# junction opening level 106, once its page has scrolled; a level's pause button in its corner,
# its panels' buttons below their centre, an advert's close button in its corner). Each tap is
# named in tapped.labels, one line a tap ("-" for a tile's), as the frame log's taps column counts
# them.
{
  line() { echo "$*" >> "$work/tapped.script"; }
  tap() { echo "$1" >> "$work/tapped.labels"; line "tap $2 $3"; line "wait $4"; }
  # A drag of 200 ms, one move a frame, as a finger makes it.
  drag() {
    line "touch began $1 $2"
    for k in $(seq 1 12); do line "wait 17"; line "touch moved $(($1 + ($3 - $1) * k / 12)) $(($2 + ($4 - $2) * k / 12))"; done
    line "wait 17"; line "touch ended $3 $4"; line "wait 300"
  }
  # Level 106's fewest taps on each tile, row by row (its 8 x 8 tiles lie 80 units apart, the top
  # left one at 40, -100 with the board at rest): 52 moves that solve it.
  taps106=(10001100 22310310 11111111 00100101 00000001 11012110 21111201 10103103)
  rows() {  # the board's offset from rest, then the rows
    local dy=$1 r c k row
    shift
    for r in "$@"; do
      row=${taps106[$r]}
      for c in $(seq 0 7); do
        for ((k = 0; k < ${row:$c:1}; k++)); do tap - $((40 + 80 * c)) $((-100 + 80 * r + dy)) 350; done
      done
    done
  }
  : > "$work/tapped.script"
  : > "$work/tapped.labels"
  line "wait 3500"
  tap "start screen → store" 40 260 1500
  tap "store → start screen" 25 25 1500
  tap "start screen → info" 40 200 1500
  tap "info → start screen" 25 25 1500
  tap "start screen → chapter 8" 320 172 6000
  tap "chapter 8 → level 106" 160 190 3000
  rows 0 2 3 4 5
  drag 320 150 320 310
  rows 160 0 1
  drag 320 340 320 20
  rows -160 6 7
  # The valve, left of the board, brought into view.
  drag 200 180 440 180
  tap "the valve: the win, COMPLETE!" 80 220 6500
  tap "the advert over it closed" 610 30 1500
  tap "COMPLETE! → level 107" 485 270 3000
  tap "pause: PAUSED" 615 25 1500
  tap "PAUSED: resume" 330 270 1500
  tap "pause: PAUSED" 615 25 1500
  tap "PAUSED: retry → level 107" 485 270 3000
  tap "pause: PAUSED" 615 25 1500
  tap "PAUSED: menu → chapter 8" 170 270 3000
  line quit
}

# Every scene, 1.5 s each: the menus first, then the level family. Leaving the level family, or
# coming into the menus from outside them, puts up the house interstitial once one has loaded
# (app/adverts.h), and nothing here would close it: every scene after it would be timed under it.
tour="menu_ekran_start menu_sklep menu_info"
for c in 1 2 3 4 5 6 7 8; do tour+=" menu_wybierz_poziom_$c"; done
tour+=" menu_glowne menu_info_test menu_test menu_wybierz_rozdzial"
for f in "$res"/levels/gra_*.json; do tour+=" $(basename "$f" .json)"; done
tour+=" gra_menu_przejsciowe gra_menu_reklama gra_510 gra_999 gra_przesuwane_tlo"
levels=
for s in $tour; do
  case $s in
    gra*) levels=1 ;;
    *) if [ -n "$levels" ]; then echo "windowed benchmark: the tour leaves the level family for $s" >&2; exit 1; fi ;;
  esac
done
{
  echo "wait 3500"
  for s in $tour; do
    echo "scene $s"
    echo "wait 1500"
  done
  echo "quit"
} > "$work/tour.script"

stop_display() {
  kill "$xpid" 2> /dev/null || true
  wait "$xpid" 2> /dev/null || true
  xpid=
}

# Timing runs have vsync off: the time inside SDL_RenderPresent is then the cost of drawing and
# showing the frame, not a wait for the display; the frame pacer sleeps to keep 60 steps a second.
export SDL_AUDIODRIVER=dummy SDL_RENDER_VSYNC=0

run_game() {  # log, script, extra arguments... (the console goes to the log's name with .out)
  local log=$1 script=$2
  shift 2
  if [ "$script" = "$work/tapped.script" ]; then won_data; else fresh_data; fi
  TARNVIK_FRAME_LOG="$log" "${game[@]}" --data-dir "$work/data" --script "$script" "$@" > "${log%.csv}.out" 2>&1
}

for size in 1920x1080 3840x2160; do
  start_display "$size" "$work/xvfb.log"
  TARNVIK_FRAME_LOG="$work/plain_$size.csv" "$build/tarnvik_plain_draw" --window "$size" --res-dir "$res" --seconds 20 > /dev/null 2>&1
  run_game "$work/gra8_$size.csv" "$work/gra8.script" --window "$size" --scene gra_8
  run_game "$work/tour_$size.csv" "$work/tour.script" --window "$size"
  run_game "$work/tapped_$size.csv" "$work/tapped.script" --window "$size"
  if [ "$size" = 1920x1080 ]; then
    for backend in raster textures; do
      SDL_RENDER_DRIVER=software TARNVIK_BACKEND=$backend run_game "$work/soft_${backend}.csv" "$work/gra8.script" --window "$size" --scene gra_8
    done
  fi
  stop_display
done
run_game "$work/tour_headless.csv" "$work/tour.script" --headless

# The frame logs and consoles kept for a closer look, where BENCH_LOGS names a folder.
if [ -n "${BENCH_LOGS:-}" ]; then mkdir -p "$BENCH_LOGS" && cp "$work"/*.csv "$work"/*.out "$work/tapped.labels" "$BENCH_LOGS"/; fi

# A tour is timed only if it showed every scene: each presented frames in the window, and no
# advert stood over any (the advert pacing says on the console when it shows one).
failed=
for size in 1920x1080 3840x2160; do
  log="$work/tour_$size.csv"
  for s in $tour; do
    n=$(awk -F, -v s="$s" 'NR > 1 && !/^#/ && $9 == s && $4 == 1 { n++ } END { print n + 0 }' "$log")
    if [ "$n" -eq 0 ]; then
      echo "windowed benchmark: the tour at $size presented no frame of $s" >&2
      failed=1
    fi
  done
  if grep -qx -e "menu_reklama" -e "pokaz reklame" "${log%.csv}.out"; then
    echo "windowed benchmark: an advert was shown during the tour at $size" >&2
    failed=1
  fi
done
for size in 1920x1080 3840x2160; do
  path=$(awk -F, 'NR > 1 && !/^#/ && $9 != prev { printf "%s%s", prev == "" ? "" : " ", $9; prev = $9 }' "$work/tapped_$size.csv")
  if [ "$path" != "menu_ekran_start menu_sklep menu_ekran_start menu_info menu_ekran_start menu_wybierz_poziom_8 gra_106 gra_107 gra_menu_przejsciowe gra_107 menu_wybierz_poziom_8" ]; then
    echo "windowed benchmark: the tapped path at $size went $path" >&2
    failed=1
  fi
  taps=$(awk -F, 'NR > 1 && !/^#/ { n += $11 } END { print n + 0 }' "$work/tapped_$size.csv")
  if [ "$taps" -ne "$(wc -l < "$work/tapped.labels")" ]; then
    echo "windowed benchmark: the tapped path at $size made $taps taps of $(wc -l < "$work/tapped.labels")" >&2
    failed=1
  fi
done
if [ -n "$failed" ]; then exit 1; fi

# One line of figures from a frame log (lines of `scene` only, when given; a turn that ends a
# transition counts as part of the entry; a hold is the time a scene change stood waiting for the
# pictures of the scene coming in, `engine/base/frame_log.h`):
# frames|interval median|p95|p99|max|work median|p95|p99|max|over 25 ms|over 33 ms|longest entry|longest hold|longest gap|RSS MB
summary() {  # file [scene] [headless: it waits for every picture and presents nothing, so no hold or gap is given]
  local rows="$work/rows"
  awk -F, -v want="${2:-}" 'NR > 1 && !/^#/ && (want == "" || $9 == want) { print $2, $3, $5, $6, $8 }' "$1" > "$rows"
  if [ ! -s "$rows" ]; then
    echo "0|-|-|-|-|-|-|-|-|-|-|-|-|-|-"
    return
  fi
  # Percentile p of a column, nearest rank.
  pct() { cut -d' ' -f"$1" "$rows" | sort -g | awk -v p="$2" '{ v[NR] = $1 } END { k = int(p * NR + 0.999999); if (k < 1) k = 1; if (k > NR) k = NR; printf "%.2f", v[k] }'; }
  local n counts rss
  n=$(wc -l < "$rows")
  # A run without a scene change has no entry, and so no hold, to give.
  counts=$(awk '{ if ($1 > 25) a++; if ($1 > 33) b++; if ($3 == 1) { n++; if ($1 > e) e = $1; if ($5 > h) h = $5 } if ($4 > g) g = $4 }
    END { printf "%d (%.1f%%)|%d|", a, 100 * a / NR, b; if (n) printf "%.1f|%.1f|", e, h; else printf "—|—|"; printf "%.1f", g }' "$rows")
  rss=$(awk '/^# peak_rss_kb/ { printf "%.0f", $3 / 1024 }' "$1")
  if [ "${3:-}" = headless ]; then counts="${counts%|*|*}|—|—"; fi
  echo "$n|$(pct 1 .5)|$(pct 1 .95)|$(pct 1 .99)|$(pct 1 1)|$(pct 2 .5)|$(pct 2 .95)|$(pct 2 .99)|$(pct 2 1)|$counts|$rss"
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

echo "Load when the run ended: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) CPUs"
echo
echo "| run | frames | interval median / p95 / p99 / max (ms) | work median / p95 / p99 / max (ms) | work / plain (median) | over 25 ms | over 33 ms | longest entry frame (ms) | longest hold for pictures (ms) | longest gap between presents (ms) | peak RSS (MB) |"
echo "|---|---|---|---|---|---|---|---|---|---|---|"
row() {  # label, summary line, plain median work
  local n i50 i95 i99 imax w50 w95 w99 wmax o25 o33 entry hold gap rss r="—"
  IFS='|' read -r n i50 i95 i99 imax w50 w95 w99 wmax o25 o33 entry hold gap rss <<< "$2"
  [ -n "${3:-}" ] && [ "$w50" != "-" ] && r=$(ratio "$w50" "$3")
  echo "| $1 | $n | $i50 / $i95 / $i99 / $imax | $w50 / $w95 / $w99 / $wmax | $r | $o25 | $o33 | $entry | $hold | $gap | $rss |"
}
for size in 1920x1080 3840x2160; do
  plain=$(summary "$work/plain_$size.csv")
  plainWork=$(echo "$plain" | cut -d'|' -f6)
  row "plain SDL_Renderer drawing, $size" "$plain"
  row "level 8, 20 s, $size" "$(summary "$work/gra8_$size.csv" gra_8)" "$plainWork"
  row "tour of every scene, $size" "$(summary "$work/tour_$size.csv")" "$plainWork"
  row "tapped path through level 106's win and 107's panels, $size" "$(summary "$work/tapped_$size.csv")" "$plainWork"
done
row "tour of every scene, headless, a frame a second" "$(summary "$work/tour_headless.csv" "" headless)"
row "level 8, SDL software renderer, rasteriser" "$(summary "$work/soft_raster.csv" gra_8)"
row "level 8, SDL software renderer, textures" "$(summary "$work/soft_textures.csv" gra_8)"

# Time in the driver making and filling textures (the log's texture_ms): a frame that makes a large
# one stands still for as long.
echo
echo "| run | most time making and filling textures in one turn (ms) | turns over 10 ms |"
echo "|---|---|---|"
for size in 1920x1080 3840x2160; do
  for run in gra8 tour tapped; do
    awk -F, -v label="$run, $size" 'NR > 1 && !/^#/ { if ($10 > m) m = $10; if ($10 > 10) n++ } END { printf "| %s | %.1f | %d |\n", label, m, n }' "$work/${run}_$size.csv"
  done
done

# Each change a tap makes on the tapped path: the longest gap between presents from the turn that
# took the tap up to the turn that took the next, and whether it passed 33 ms (a tap on a tile
# makes no change and is left out).
echo
echo "| tapped change | longest gap between presents, 1920x1080 (ms) | over 33 ms | 3840x2160 (ms) | over 33 ms |"
echo "|---|---|---|---|---|"
gaps() {  # frame log: one line a tap, its longest gap
  awk -F, 'NR > 1 && !/^#/ { if ($11 > 0) { k += $11; if (!(k in g)) g[k] = 0 } if (k > 0 && $6 > g[k]) g[k] = $6 }
    END { for (i = 1; i <= k; i++) printf "%.1f\n", g[i] }' "$1"
}
gaps "$work/tapped_1920x1080.csv" > "$work/gaps_1920x1080"
gaps "$work/tapped_3840x2160.csv" > "$work/gaps_3840x2160"
paste -d'|' "$work/tapped.labels" "$work/gaps_1920x1080" "$work/gaps_3840x2160" | awk -F'|' '
  $1 != "-" { n++; a = $2 > 33; b = $3 > 33; oa += a; ob += b
    printf "| %s | %s | %s | %s | %s |\n", $1, $2, a ? "yes" : "no", $3, b ? "yes" : "no" }
  END { printf "| changes over 33 ms | | %d of %d | | %d of %d |\n", oa, n, ob, n }'
