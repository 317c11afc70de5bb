/* Tells how many threads the game's process has when it starts SDL's video subsystem: loaded with
 * LD_PRELOAD, it appends "video <threads>" to the file TARNVIK_VIDEO_SHIM_OUT names each time
 * SDL_InitSubSystem is asked for video, then passes the call on. The video subsystem may fork
 * (libdbus starting its bus), and a child forked while another thread holds a lock can hang. */
#define _GNU_SOURCE
#include <dirent.h>
#include <dlfcn.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

enum { kInitVideo = 0x20 };  /* SDL_INIT_VIDEO */

static int threads(void) {
    DIR* d = opendir("/proc/self/task");
    if (!d) return -1;
    int n = 0;
    for (struct dirent* e; (e = readdir(d));)
        if (e->d_name[0] != '.') ++n;
    closedir(d);
    return n;
}

int SDL_InitSubSystem(uint32_t flags) {
    const char* out = getenv("TARNVIK_VIDEO_SHIM_OUT");
    if ((flags & kInitVideo) && out) {
        FILE* f = fopen(out, "a");
        if (f) {
            fprintf(f, "video %d\n", threads());
            fclose(f);
        }
    }
    int (*next)(uint32_t) = (int (*)(uint32_t))dlsym(RTLD_NEXT, "SDL_InitSubSystem");
    return next ? next(flags) : -1;
}
