/*
 * Builds the scrolling row of pipe skins and writes the chosen one to the save record. create
 * makes the cards first and then styles them from the record; open cards get a tap listener that
 * leads to onItemTap, which flashes the button, stores the skin, restyles the row and saves. The
 * selection itself lives in the record, while items_ holds just the handles for restyling, so
 * applyLook and restyle need a row that create has filled.
 */
#include "menus/store.h"

#include "app/records.h"
#include "engine/platform/engine.h"
#include "engine/scene/scroll_view.h"
#include "menus/menu_frame.h"

namespace tarnvik {

namespace {

struct StoreItem {
    const char* preview;
    // The value saved in sklep_typ_rur; it counts from 1, while positions in the row count from 0.
    int skin;
    // Index into the record's poziom_ of the level that opens the skin. unlocked answers for
    // position 0 before it reads this.
    int odblokuj_lvl;
    const char* tekst_osiagnij_poziom;
};

// The order here is the order of the cards, and the index is the position that the methods pass
// around, so it must stay within 0 to kItems - 1.
constexpr std::array<StoreItem, Store::kItems> kItemTable{{
    {"zasoby/rura_1_i.png", 1, 1, ""},
    {"zasoby/rura_2_i.png", 2, 50, "REACH LVL 50"},
    {"zasoby/rura_3_i.png", 3, 110, "REACH LVL 110"},
}};

constexpr double kCardW = 220, kCardH = 280, kSlot = 280;
const eng::Color kWhite{1, 1, 1, 1}, kBlack{0, 0, 0, 1};

// A label drawn as a pale copy under a dark copy shifted up and left by `shift`.
std::pair<std::shared_ptr<eng::Text>, std::shared_ptr<eng::Text>> label(eng::Group& g, const std::string& text, double x,
                                                                        double y, double size, double shift,
                                                                        double paleAlpha, double darkAlpha) {
    auto pale = eng::newText(g, text, x, y, menu::kFont, size);
    pale->alpha = paleAlpha;
    auto dark = eng::newText(g, text, x - shift, y - shift, menu::kFont, size);
    dark->color = menu::kTitleGrey;
    dark->alpha = darkAlpha;
    return {pale, dark};
}

}  // namespace

Store::Store() { obtainLanguage(); }

bool Store::unlocked(int position) {
    // Skin 1 needs no progress: it is open from the first run.
    if (position == 0) return true;
    // Position 1 reads poziom_[50], for example, and no value but 1 opens the skin.
    return dane().poziom_[kItemTable[position].odblokuj_lvl] == 1;
}

void Store::create(eng::Group& view, const eng::Params&) {
    using namespace menu;
    click_ = eng::audio().load(kClickSound);

    backdrop(view);
    background(view, "zasoby/tlo_gra_3.jpg", -1.5);
    borderColumn(view);

    auto row = eng::newScrollView(view, 0, 50, W(), H() - 50);
    row->name = "store_row";
    row->verticalScrollDisabled = true;
    auto& content = row->content();

    // Half the height of the row, which is 50 shorter than the screen.
    double y = (H() - 50) / 2;
    for (int pos = 0; pos < kItems; ++pos) {
        const StoreItem& entry = kItemTable[pos];
        std::string k = std::to_string(pos + 1);
        // The first card is centred and each next one sits 280 further right, so cards 220 wide
        // stand 60 apart; position 2 lies at cx + 560.
        double x = cx() + kSlot * pos;
        Item& item = items_[pos];
        item = {};
        item.card = eng::newImage(content, "zasoby/UI_sklep_tlo_nie.png", kCardW, kCardH, x, y);
        item.card->name = "store_item_" + k;
        item.card->setExposureEffect(-0.5);
        eng::newImage(content, entry.preview, 80, 80, x, y)->name = "store_preview_" + k;
        label(content, entry.tekst_osiagnij_poziom, x, y + 58, 20, 1, 0.25, 1).second->name = "store_hint_" + k;
        label(content, "PIPE " + k, x, y - 100, 42, 2, 0.5, 0.8).second->name = "store_name_" + k;
        item.button = eng::newImage(content, "zasoby/UI_sklep_przycisk_wyl.png", 200, 50, x, y + 102);
        item.button->name = "store_button_" + k;
        item.button->setExposureEffect(-0.5);
        auto [pale, dark] = label(content, "LOCKED", x, y + 102, 26, 1, 0.5, 0.8);
        pale->name = "store_status_pale_" + k;
        dark->name = "store_status_" + k;
        item.statusPale = pale;
        item.statusDark = dark;
    }
    // Lets the row scroll past the last card.
    auto spacer = eng::newRect(content, cx() + kSlot * kItems, y, kCardW, kCardH);
    spacer->isVisible = false;

    // Progress is read once per create to decide which cards listen. A locked card gets no
    // listener, so onItemTap can rely on its position being open.
    for (int pos = 0; pos < kItems; ++pos) {
        if (!unlocked(pos)) {
            applyLook(pos, Look::Locked);
            continue;
        }
        // The text is all that has to change: the card and button were built with the pictures and
        // the -0.5 exposure that Look::Selectable uses.
        items_[pos].statusPale->setText("SELECT");
        items_[pos].statusDark->setText("SELECT");
        items_[pos].card->addTapListener([this, pos](const eng::TapEvent&) {
            onItemTap(pos);
            return true;
        });
    }
    // Runs after the loop above so that the selected look replaces whichever look the card got
    // there. A saved skin 2 marks position 1; a saved number that matches no row leaves no card
    // marked.
    for (int pos = 0; pos < kItems; ++pos)
        if (kItemTable[pos].skin == dane().sklep_typ_rur) applyLook(pos, Look::Selected);

    titleBar(view);
    // The store's back button saves the record before it acts.
    backButton(view, click_, {"menu_ekran_start", eng::Effect::SlideDown, 1000}, [] { saveDane(); });
    title(view, "STORE");
}

// Sets every property in which the looks differ, so a card can go from one look to another without
// a trace of the old one.
void Store::applyLook(int position, Look look) {
    Item& item = items_[position];
    bool selected = look == Look::Selected;
    double cardExposure = selected ? 0 : look == Look::Selectable ? -0.5 : -1;
    double buttonExposure = selected ? 0 : look == Look::Selectable ? -0.5 : -1.5;
    const char* status = selected ? "SELECTED" : look == Look::Selectable ? "SELECT" : "LOCKED";
    item.card->setFile(selected ? "zasoby/UI_sklep_tlo.png" : "zasoby/UI_sklep_tlo_nie.png");
    item.card->effect()->exposure = cardExposure;
    item.button->setFile(selected ? "zasoby/UI_sklep_przycisk.png" : "zasoby/UI_sklep_przycisk_wyl.png");
    item.button->effect()->exposure = buttonExposure;
    item.statusPale->setText(status);
    item.statusDark->setText(status);
    // The selected look reads light on a dark edge.
    item.statusPale->color = selected ? kBlack : kWhite;
    item.statusDark->color = selected ? kWhite : menu::kTitleGrey;
}

// Goes over the whole row because the card selected before is not remembered. The tapped button's
// flash, just begun by onItemTap, is left running.
void Store::restyle(int tapped) {
    for (int pos = 0; pos < kItems; ++pos) {
        if (pos == tapped) {
            applyLook(pos, Look::Selected);
            continue;
        }
        // A flash still running on another button would end on the wrong exposure.
        eng::anims().cancel(items_[pos].flash);
        applyLook(pos, unlocked(pos) ? Look::Selectable : Look::Locked);
    }
}

void Store::onItemTap(int position) {
    Item& item = items_[position];
    // Ends the flash of an earlier tap first, so that two animations do not drive the same
    // button's exposure.
    eng::anims().cancel(item.flash);
    item.flash = menu::flash(item.button, 1, 0, 200);
    int skin = kItemTable[position].skin;
    dane().sklep_typ_rur = skin;
    eng::print("WYBRANY TYP RUR NR:" + std::to_string(skin));
    restyle(position);
    // Saved at once, so the choice survives the app being closed while the store is shown.
    saveDane();
}

void Store::destroy() {
    eng::print(menu::kDestroyLine);
    // Drops the shared pointers, which would otherwise keep the cards, buttons and texts alive for
    // as long as the scene object.
    items_ = {};
}

}  // namespace tarnvik
