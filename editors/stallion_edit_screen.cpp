// The stallion edit screen: its field buttons and choosers, the texts and figures it draws, the
// pedigree area, and save and back.
#include "editors/stallion_edit_screen.h"

#include <cstring>
#include <string>
#include <vector>

#include "database/storage/calendar.h"
#include "database/rules/database_files.h"
#include "database/storage/display_names.h"
#include "database/entities/horse_names.h"
#include "database/entities/pedigree_registry.h"
#include "database/entities/race_master.h"
#include "database/entities/sire_line.h"
#include "editors/stallion_editor.h"
#include "editors/stallion_editor_dialogs.h"
#include "editors/stallion_pedigree.h"
#include "framework/app.h"
#include "framework/display.h"
#include "framework/layout_check.h"
#include "framework/modal_flags.h"
#include "framework/raster.h"
#include "framework/strings.h"
#include "framework/text_format.h"
#include "gamekit/buttons.h"
#include "gamekit/draw_helpers.h"
#include "gamekit/gamekit_vocabulary.h"
#include "gamekit/modal.h"
#include "gamekit/screen_buttons.h"
#include "gamekit/talk_speakers.h"
#include "info/dialogue.h"
#include "info/pedigree_panels.h"
#include "media/picture_archive.h"
#include "media/picture_cache.h"
#include "media/sound.h"

namespace {

constexpr uint32_t kMessageLeaveNew = 62002;
constexpr uint32_t kMessageLeaveEdited = 62003;
constexpr uint32_t kMessageIncomplete = 62019;
constexpr uint32_t kMessageWinsDisagree = 62020;
constexpr uint32_t kMessageAskSave = 62021;

// Command ranges are contiguous, so subtracting the first code gives an index: field command 243 +
// i is entry i of kFieldButtons, and slot command 280 + s is pedigree slot s, which makes 293 the
// fourteenth slot.
constexpr int32_t kSave = 165, kBack = 164;
constexpr int32_t kFirstField = 243, kLastField = 279, kFirstSlot = 280, kLastSlot = 293;
// The view codes 276 to 278 are turned into view_ by subtracting kViewNames, giving 0 to 2, so the
// view constants compared with view_ have to keep the order of these buttons.
constexpr int32_t kViewNames = 276, kViewParentLines = 278, kFactors = 279;
// Bound for a stored win: DrawWinRows shows a race number only from 0 to 2466 and treats anything
// else as an empty row.
constexpr int32_t kNoRace = 2467;

uint32_t EditScreenGuide() { return SpecialSpeaker(0); }

// ---- The field buttons ------------------------------------------------------------------------------

struct FieldButton {
    int32_t command;
    Rect rect;
    // Picture numbers for the three looks; hover is -1 for the four win buttons, which have no
    // hover picture of their own.
    int32_t normal, pressed, hover;
};
constexpr Rect ValueBox(int32_t x, int32_t y) { return Rect{x, y, 76, 24}; }
constexpr Rect Small(int32_t x, int32_t y) { return Rect{x, y, 60, 24}; }
// The rows must stay in command order without gaps. Show and OnTick both walk 37 entries and pair
// fields_[i] with row i, so adding a row means changing those loop bounds and the command range as
// well.
const FieldButton kFieldButtons[37] = {
    {243, ValueBox(24, 16), 5900, 6033, 5967},   {244, ValueBox(24, 40), 5901, 6034, 5968},
    {245, ValueBox(24, 64), 5902, 6035, 5969},   {246, ValueBox(24, 88), 5903, 6036, 5970},
    {247, ValueBox(24, 112), 5904, 6037, 5971},  {248, {256, 114, 44, 23}, 5956, 6089, -1},
    {249, {256, 138, 44, 23}, 5956, 6089, -1}, {250, {256, 162, 44, 23}, 5956, 6089, -1},
    {251, {256, 186, 44, 23}, 5956, 6089, -1}, {252, ValueBox(24, 208), 5905, 6038, 5972},
    {253, ValueBox(200, 208), 5906, 6039, 5973}, {254, ValueBox(24, 256), 5907, 6040, 5974},
    {255, ValueBox(168, 256), 5910, 6043, 5977}, {256, ValueBox(24, 280), 5908, 6041, 5975},
    {257, ValueBox(168, 280), 5911, 6044, 5978}, {258, ValueBox(24, 304), 5909, 6042, 5976},
    {259, Small(376, 256), 5921, 6054, 5988}, {260, Small(512, 256), 5923, 6056, 5990},
    {261, Small(648, 256), 5926, 6059, 5993}, {262, Small(376, 280), 5922, 6055, 5989},
    {263, Small(512, 280), 5924, 6057, 5991}, {264, Small(648, 280), 5927, 6060, 5994},
    {265, Small(512, 304), 5925, 6058, 5992}, {266, Small(648, 304), 5928, 6061, 5995},
    {267, ValueBox(24, 338), 5912, 6045, 5979},  {268, ValueBox(24, 362), 5913, 6046, 5980},
    {269, ValueBox(24, 386), 5914, 6047, 5981},  {270, ValueBox(24, 410), 5915, 6048, 5982},
    {271, ValueBox(24, 434), 5916, 6049, 5983},  {272, ValueBox(24, 458), 5917, 6050, 5984},
    {273, ValueBox(24, 482), 5918, 6051, 5985},  {274, ValueBox(24, 506), 5919, 6052, 5986},
    {275, ValueBox(24, 530), 5920, 6053, 5987},  {276, Small(174, 352), 5929, 6062, 5996},
    {277, Small(174, 376), 5930, 6063, 5997}, {278, Small(174, 400), 5931, 6064, 5998},
    {279, Small(174, 432), 5932, 6065, 5999},
};

// The sub-ability grades of buttons 267-274, as the screen lists them.
const EditField kGradeFields[8] = {kEditHealth2, kEditTemper1,   kEditHealth1, kEditFlexibility1,
                                   kEditFlexibility2, kEditGuts1, kEditGuts2,   kEditTemper2};

// Menus: labels and the value each row gives.
const char* const kCountries[] = {"日本", "米国", "英国", "愛国", "仏国", "香港", "オセアニア", "独国", "伊国"};
// Highest first: the row number itself goes to RandomRatingForLevel as the level, so reordering
// the labels would change what is stored.
const char* const kRatings[] = {"高い", "普通", "低い"};
const char* const kGrowthTypes[] = {"早熟", "普通早", "普通遅", "晩成"};
const char* const kPersistence[] = {"持続", "ある", "普通", "ない"};
// The menu lists the strongest persistence first while the stored scale runs the other way: row 0
// stores 3 and row 3 stores 0.
const int32_t kPersistenceValues[] = {3, 2, 1, 0};
// Shared by two kinds of field. The sub-abilities map the row through kGradeValues, so the top row
// stores 3, while speed and stamina pass the bare row number to their grade functions.
const char* const kGrades[] = {"Ｓ　", "Ａ　", "Ｂ　", "Ｃ　"};
const char* const kSurfaces[] = {"万能", "芝", "ダート"};
// The stored order differs from the menu order: the all-round first row stores 1, turf stores 0
// and dirt stores 2.
const int32_t kSurfaceValues[] = {1, 0, 2};
const char* const kSizes[] = {"小さい", "普通", "大きい"};
const char* const kLengths[] = {"短い", "普通", "長い"};
// The row number is stored as the coat and later indexes kCoatKeys in BodyPictureKey, so both
// lists need the same ten entries in the same order.
const char* const kCoats[] = {"鹿毛", "黒鹿毛", "栗毛", "栃栗毛", "青鹿毛", "青毛", "芦毛黒", "芦毛灰", "芦毛白", "白毛"};
const int32_t kGradeValues[] = {3, 2, 1, 0};

// The fields chosen from a plain menu: the row's value (its index without a value list) is stored.
struct MenuField {
    int32_t command;
    const char* const* labels;
    int32_t count;
    EditField field;
    // When given, it needs as many entries as count, because the chosen row indexes it directly.
    const int32_t* values;
};
// RunFieldCommand searches this table before its switch, so a command listed here never reaches a
// case there. Fields that need more than storing one value, such as stamina or the face mark, are
// left to the switch.
const MenuField kMenuFields[] = {
    {244, kCountries, 9, kEditCountry, nullptr},          {254, kGrowthTypes, 4, kEditGrowthType, nullptr},
    {255, kPersistence, 4, kEditGrowthPersistence, kPersistenceValues},
    {258, kSurfaces, 3, kEditSurface, kSurfaceValues},    {259, kSizes, 3, kEditSize, nullptr},
    {260, kCoats, 10, kEditCoatColour, nullptr},          {262, kLengths, 3, kEditLength, nullptr},
    {267, kGrades, 4, kEditHealth2, kGradeValues},        {268, kGrades, 4, kEditTemper1, kGradeValues},
    {269, kGrades, 4, kEditHealth1, kGradeValues},        {270, kGrades, 4, kEditFlexibility1, kGradeValues},
    {271, kGrades, 4, kEditFlexibility2, kGradeValues},   {272, kGrades, 4, kEditGuts1, kGradeValues},
    {273, kGrades, 4, kEditGuts2, kGradeValues},          {274, kGrades, 4, kEditTemper2, kGradeValues},
};

// Returns the chosen row, or a negative number that callers take as no choice. Lists longer than
// ten entries get a window of ten rows; shorter ones pass 0.
int32_t RunMenu(const char* const* labels, int32_t count) {
    MenuRequest menu;
    menu.labels = labels;
    menu.count = count;
    menu.visibleRows = count > 10 ? 10 : 0;
    return GetDialogue().Menu(menu);
}

// A menu of formatted numbers (ages, fees, face marks): the row chosen or -1.
int32_t RunNumberMenu(const char* format, int32_t first, int32_t step, int32_t count, const char* firstLabel = nullptr) {
    // The texts are all built before any pointer to them is taken. Collecting c_str() inside the
    // first loop would leave dangling pointers when the vector grows and moves its strings.
    std::vector<std::string> texts;
    for (int32_t i = 0; i < count; ++i) {
        char text[32];
        // The first label replaces the number of row 0 only; later rows keep their place in the
        // series. The face mark menu uses this to show "none" for 0 and then 1 to 20.
        if (i == 0 && firstLabel)
            StrCopyN(text, firstLabel, sizeof text - 1);
        else
            FormatString(text, format, first + step * i);
        texts.emplace_back(text);
    }
    std::vector<const char*> labels;
    for (const std::string& t : texts) labels.push_back(t.c_str());
    return RunMenu(labels.data(), count);
}

// The leg a toggle button marks.
uint32_t LegOf(int32_t command) { return command == 263 ? 0 : command == 265 ? 1 : command == 264 ? 2 : 3; }

// ---- Pictures ---------------------------------------------------------------------------------------

// The slot's kind: 0 sire, 1 dam, then male and female grandparents and great-grandparents.
int32_t SlotKind(uint32_t slot) {
    if (slot < 2) return static_cast<int32_t>(slot);
    // The lowest bit tells male from female, since each generation starts at an even slot. Slot 5
    // gives 2 + 1 = 3, a female grandparent; slot 6 gives 4 and slot 13 gives 5.
    return (slot < 6 ? 2 : 4) + static_cast<int32_t>(slot & 1);
}
// First pictures of two runs of six, indexed by SlotKind: 6133 to 6138 lie behind the slots, and
// 6139 to 6144 cover those that cannot be edited in the current view.
constexpr int32_t kSlotBackground = 6133, kSlotPlain = 6139;
// Where the pedigree's frame stands.
constexpr Point kPedigreeFrame{164, 344};
constexpr int32_t kSlotNormal = 5961, kSlotPressed = 6094, kSlotHover = 6027;

constexpr int32_t kAreaTop = kPedigreeArea.y;
constexpr int32_t kSmallestEntryHeight = 12;
// Text origins in slot order: two parents at x 252, four grandparents at 428, eight
// great-grandparents at 604. They are offsets from the area's top, so moving kPedigreeArea
// vertically carries the texts along.
const Point kEntryPlaces[kPedigreeSlots] = {
    {252, kAreaTop + 36},  {252, kAreaTop + 116}, {428, kAreaTop + 12},  {428, kAreaTop + 52},  {428, kAreaTop + 92},
    {428, kAreaTop + 132}, {604, kAreaTop + 2},   {604, kAreaTop + 22},  {604, kAreaTop + 42},  {604, kAreaTop + 62},
    {604, kAreaTop + 82},  {604, kAreaTop + 102}, {604, kAreaTop + 122}, {604, kAreaTop + 142}};

}  // namespace

// Chooses the portrait key that goes with a face mark. The face mark command stores both together,
// and DrawFigures passes both to HorseFigureKey. Marks without a case, including 0 for none, share
// key 0.
int32_t PortraitKeyForFaceMark(int32_t mark) {
    switch (mark) {
    case 2:
    case 18: return 6;
    case 3:
    case 14: return 5;
    case 8:
    case 9:
    case 17: return 4;
    default: return 0;
    }
}

// Adds a shape offset to the first key of the coat's block. Size varies fastest in kShapes, so
// coat 0, size 1 and length 2 read entry 1 + 3 * 2 = 7, offset 1, and give 45 + 1 = 46. The medium
// shape, entry 4, has offset 4; offset 5 is not used. Out-of-range values return -1, which
// DrawFigures takes as no body to draw.
int32_t BodyPictureKey(int32_t coat, int32_t size, int32_t length) {
    static const int32_t kCoatKeys[10] = {45, 34, 56, 100, 1, 12, 67, 23, 89, 78};
    static const int32_t kShapes[9] = {9, 8, 7, 6, 4, 3, 2, 1, 0};
    if (coat < 0 || coat > 9 || size < 0 || size > 2 || length < 0 || length > 2) return -1;
    return kCoatKeys[coat] + kShapes[size + 3 * length];
}

namespace {

// The abilities' frame is an L round the pedigree's: the band of the growth and speed rows above
// it, the column of the grades beside it.
void DrawAbilityFrame(Panel& panel) {
    const Rect kept = panel.view;
    // The whole picture is drawn twice from the same origin, each time clipped to one arm of the
    // L: 340 by 96 above the pedigree frame, then 152 wide on its left. Without the clip it would
    // also paint over the corner where the pedigree frame stands.
    for (const Rect& part : {Rect{12, 248, 340, kPedigreeFrame.y - 248}, Rect{12, kPedigreeFrame.y, kPedigreeFrame.x - 12, 320}}) {
        panel.view = IntersectRects(kept, part);
        DrawPicture(g_PackPictureCache, 6127, 12, 248, kRasterCopyNonZero, panel, 1);
    }
    // The clip belongs to the panel, so it must be put back or later drawing would stay confined
    // to the left column.
    panel.view = kept;
}

}  // namespace

// ---- The screen ---------------------------------------------------------------------------------------

EditStallionPedigreeScreen::EditStallionPedigreeScreen(EditStallionModel& model) : model_(model) {}
// Covers a screen destroyed while still shown. After an explicit Hide this call returns at once,
// because textLayer_ is already null.
EditStallionPedigreeScreen::~EditStallionPedigreeScreen() { Hide(); }

// Builds the screen's widgets anew for one showing, and does nothing if the screen is already up.
// Texts go on a separate 800 by 600 layer above the pictures, so they can be wiped and redrawn
// without touching the frames below. Hide must undo everything created here.
void EditStallionPedigreeScreen::Show() {
    if (flags & kWidgetShown) return;
    Create(g_MainWindowId, 240, 41096, 0, 0, 800, 600, 0xFFFF);
    textLayer_ = new Widget(screenId, 241, 49280, 0, 0, 800, 600, 0xFFFF);
    AddChild(textLayer_);
    for (size_t i = 0; i < 37; ++i) {
        const FieldButton& b = kFieldButtons[i];
        fields_[i] = std::make_unique<HoverPictureButton>(static_cast<uint16_t>(b.command), b.rect, b.normal,
                                                          b.pressed, b.hover, 0xFFFF, -1, 1);
        AddChild(fields_[i].get());
    }
    save_ = new ScreenButton(5, 638, 0);
    back_ = new ScreenButton(4, 714, 0);
    save_->SetActive(1);
    back_->SetActive(1);
    AddChild(save_);
    AddChild(back_);
    // Nothing is editable until DrawPedigreeArea has worked out the availability for the current
    // view; clearing here keeps results of an earlier showing from counting.
    for (uint32_t s = 0; s < kPedigreeSlots; ++s) nameAvailable_[s] = lineAvailable_[s] = false;
    Widget::Show();
}

// Takes each button out of the child list before destroying it, so the screen keeps no pointer to
// a freed widget. Empty places are skipped, so it can be called repeatedly, as Back or Save
// followed by Hide does.
void EditStallionPedigreeScreen::RemoveSlotButtons() {
    for (auto& b : slots_) {
        if (b) RemoveChild(b.get());
        b.reset();
    }
}

// Takes down what Show built. The text layer serves as the mark that there is something to take
// down, so a second call has no effect.
void EditStallionPedigreeScreen::Hide() {
    if (!textLayer_) return;
    RemoveSlotButtons();
    for (auto& b : fields_) {
        if (b) RemoveChild(b.get());
        b.reset();
    }
    for (ScreenButton** b : {&save_, &back_}) {
        if (!*b) continue;
        RemoveChild(*b);
        // The region is a member of the button, so it has to be released before the button is
        // deleted.
        g_Display.ReleaseRegion(&(*b)->region);
        delete *b;
        *b = nullptr;
    }
    RemoveChild(textLayer_);
    g_Display.ReleaseRegion(&textLayer_->region);
    textLayer_->Delete(1);
    textLayer_ = nullptr;
    if (flags & kWidgetShown) Widget::Hide();
    // The model is reset with the screen: edits that Save has not yet written to the tables are
    // gone after this, and callers cannot read them back from the model.
    model_.SetDefaults();
}

// Draws from back to front: frames first, then the figures, texts, pedigree and icons that lie on
// them. This is more than drawing, since DrawPedigreeArea also destroys and recreates the slot
// buttons.
void EditStallionPedigreeScreen::Paint() {
    ScopedUpdateHold hold;
    Clear();
    DrawPicture(g_PackPictureCache, 1666, 360, 4, kRasterCopyNonZero, *this, 1);
    DrawPicture(g_PackPictureCache, 6126, 12, 8, kRasterCopyNonZero, *this, 1);
    DrawAbilityFrame(*this);
    DrawPicture(g_PackPictureCache, 6128, 364, 248, kRasterCopyNonZero, *this, 1);
    DrawPicture(g_PackPictureCache, 6129, kPedigreeFrame.x, kPedigreeFrame.y, kRasterCopyNonZero, *this, 1);
    DrawFigures();
    DrawFieldTexts();
    DrawPedigreeArea();
    DrawFactorIconsOnScreen();
}

void EditStallionPedigreeScreen::DrawFigures() {
    ScopedUpdateHold hold;
    KeyedPictureArchive& bodies = g_KeyedArchives[kHorsePictureArchive];
    const int32_t coat = model_.Get(kEditCoatColour);
    const int32_t length = model_.Get(kEditLength);
    // The backdrop is copied whole, which wipes the previous horse; the body, leg marks and face
    // mark then go over it as layers whose zero pixels let the lower ones show.
    DrawPictureByKey(bodies, 218, 496, 24, kRasterCopy, *this);
    const int32_t body = BodyPictureKey(coat, model_.Get(kEditSize), length);
    if (body >= 0) DrawPictureByKey(bodies, body, 496, 24, kRasterCopyNonZero, *this);
    static const int32_t kLegKeys[4] = {240, 239, 242, 241};
    // Three x offsets per leg, one for each body length. Leg 1 on a long body reads entry 2 + 3 *
    // 1 = 5, offset 85, so its mark lands at x 581. The last two legs do not move with the length.
    static const int32_t kLegX[12] = {112, 107, 101, 96, 91, 85, 160, 160, 160, 180, 180, 180};
    // A length outside 0 to 2 falls back to the medium one, because l indexes kLegX and kFaceX
    // without a further check.
    const int32_t l = length >= 0 && length <= 2 ? length : 1;
    for (uint32_t leg = 0; leg < 4; ++leg)
        if (model_.GetLegMark(leg))
            DrawPictureByKey(bodies, kLegKeys[leg], 496 + kLegX[l + 3 * static_cast<int32_t>(leg)], leg < 2 ? 184 : 180,
                             kRasterCopyNonZero, *this);
    const int32_t mark = model_.Get(kEditFaceMark);
    static const int32_t kFaceX[3] = {34, 28, 22};
    if (mark != 0) DrawPictureByKey(bodies, mark <= 2 ? 237 : 238, 496 + kFaceX[l], 60, kRasterCopyNonZero, *this);
    horseFigureKey_ = HorseFigureKey(0, static_cast<uint32_t>(model_.Get(kEditPortraitKey)), static_cast<uint32_t>(coat),
                                     static_cast<uint32_t>(mark));
    if (horseFigureKey_ >= 0)
        DrawPictureByKey(g_KeyedArchives[kHorseFigureArchive], horseFigureKey_, 384, 64, kRasterCopyNonZero, *this);
}

void EditStallionPedigreeScreen::DrawFieldTexts() {
    if (!textLayer_) return;
    ScopedUpdateHold hold;
    Widget& t = *textLayer_;
    static const Rect kBoxes[] = {
        {104, 15, 250, 20},  {104, 40, 76, 20},   {104, 64, 76, 20},   {280, 208, 76, 20}, {104, 208, 76, 20},
        {104, 256, 76, 20},  {248, 256, 76, 20},  {104, 282, 76, 20},  {248, 282, 76, 20}, {192, 64, 120, 20},
        {104, 88, 80, 20},   {104, 302, 100, 20}, {248, 302, 120, 20}, {440, 256, 80, 20}, {576, 256, 80, 20},
        {440, 280, 80, 20},  {712, 256, 60, 20},  {576, 280, 180, 48}, {104, 332, 60, 20}, {104, 358, 60, 20},
        {104, 382, 60, 20},  {104, 406, 60, 20},  {104, 430, 60, 20},  {104, 454, 60, 20}, {104, 478, 60, 20},
        {104, 502, 60, 20},  {104, 526, 60, 20},
    };
    // The texts are drawn without their zero pixels and cannot erase what was there, so each box
    // is cleared first. Otherwise a new value would appear on top of the old one.
    for (const Rect& r : kBoxes) t.DrawBox(r.x, r.y, r.w, r.h, 0, kRasterCopy, 0);
    t.SetTextColor(kRasterCopyNonZero, kTextInk, 0);
    char text[64];
    const EditStallionModel& m = model_;

    t.DrawTextAt(108, 20, m.Name()[0] ? m.Name() : "－－－－－－－－－－－－－");
    const int32_t country = m.Get(kEditCountry);
    t.DrawTextAt(108, 44, country >= 0 && country <= 8 ? GetOriginCountryShortName(country) : "－－");
    const int32_t age = m.Get(kEditAge);
    // Age 0 means not yet chosen, and both the age and the birth year derived from it show dashes.
    // The stud fee, speed and stamina below treat 0 the same way.
    if (age != 0) {
        FormatString(text, "%2d歳", age);
        t.DrawTextAt(108, 68, text);
        FormatString(text, "%4d年生まれ", BirthYearForAge(age));
        t.DrawTextAt(196, 68, text);
    } else {
        t.DrawTextAt(108, 68, "－歳");
        t.DrawTextAt(196, 68, "－－年生まれ");
    }
    FormatString(text, "%2d戦", m.Get(kEditStarts));
    t.DrawTextAt(108, 92, text);
    FormatString(text, "%2d勝", m.Get(kEditWins));
    t.DrawTextAt(160, 92, text);
    const int32_t fee = m.Get(kEditStudFee);
    if (fee != 0)
        FormatMoney(text, fee, {.width = 8, .yen = true});
    else
        StrCopyN(text, "－－万円", sizeof text - 1);
    t.DrawTextAt(108, 212, text);
    const int32_t rating = m.Get(kEditRating);
    // Turns the stored figure back into the menu's three levels: 61 and up is high, 46 to 60
    // normal, 30 to 45 low. Anything under 30 shows as not set.
    t.DrawTextAt(284, 212, rating > 60 ? "高い" : rating >= 46 ? "普通" : rating >= 30 ? "低い" : "－");
    const int32_t growth = m.Get(kEditGrowthType);
    t.DrawTextAt(108, 258, growth < 4 ? GetGrowthTypeName(growth) : "－－");
    const int32_t persistence = m.Get(kEditGrowthPersistence);
    t.DrawTextAt(252, 258, persistence < 4 ? GetGrowthPersistenceName(persistence) : "－－");
    const int32_t speed = m.Get(kEditSpeed);
    t.DrawTextAt(108, 282, speed != 0 ? GradeName(SpeedGrade(speed)) : "－");
    const int32_t stamina = m.Get(kEditStamina);
    t.DrawTextAt(252, 282, stamina != 0 ? GradeName(StaminaGrade(stamina)) : "－");
    if (m.CanComputeDistance()) {
        // The model keeps distance in steps of 200 metres, the code counting from 1000. Code 3
        // with range 2 gives 1600 and 400, from which the category is chosen.
        const uint32_t category = GetDistanceCategoryOf(static_cast<uint32_t>(m.Get(kEditDistanceCode) * 200 + 1000),
                                                        static_cast<uint32_t>(m.Get(kEditDistanceRange) * 200));
        t.DrawTextAt(252, 306, GetDistanceCategoryName(static_cast<int32_t>(category)));
    } else {
        t.DrawTextAt(252, 306, "－－");
    }
    const int32_t surface = m.Get(kEditSurface);
    t.DrawTextAt(108, 306, surface < 3 ? GetSurfaceAptitudeName(surface) : "－－");
    t.DrawTextAt(444, 258, GetSizeName(m.Get(kEditSize)));
    t.DrawTextAt(588, 258, GetCoatColourName(m.Get(kEditCoatColour)));
    const int32_t mark = m.Get(kEditFaceMark);
    if (mark != 0) {
        FormatString(text, "%2d番", mark);
        t.DrawTextAt(716, 258, text);
    } else {
        t.DrawTextAt(716, 258, "なし");
    }
    t.DrawTextAt(444, 282, GetLengthName(m.Get(kEditLength)));
    static const Point kLegPlaces[4] = {{588, 282}, {588, 306}, {716, 282}, {716, 306}};
    for (uint32_t leg = 0; leg < 4; ++leg)
        t.DrawTextAt(kLegPlaces[leg].x, kLegPlaces[leg].y, m.GetLegMark(leg) ? "あり" : "なし");
    // Rows stand 24 pixels apart, from 338 to 506, beside buttons 267 to 274. The order of
    // kGradeFields must therefore match those buttons, or a grade would show next to the wrong
    // one.
    for (int32_t k = 0; k < 8; ++k) {
        const int32_t grade = m.Get(kGradeFields[k]);
        t.DrawTextAt(108, 338 + 24 * k, grade < 4 ? GetGradeLetter(grade) : "－");
    }
    t.DrawTextAt(108, 530, m.Get(kEditWeaknessFlag) ? "苦手" : "なし");
    DrawWinRows();
}

// Clears its own block before drawing, as the win rows are not among the boxes wiped by
// DrawFieldTexts.
void EditStallionPedigreeScreen::DrawWinRows() {
    Widget& t = *textLayer_;
    t.DrawBox(104, 112, 150, 96, 0, kRasterCopy, 0);
    t.SetTextColor(kRasterCopyNonZero, kTextInk, 0);
    for (uint32_t i = 0; i < 4; ++i) {
        const int32_t y = 116 + 24 * static_cast<int32_t>(i);
        const int32_t race = model_.GetMainWin(i);
        if (race < 0 || race >= kNoRace) {
            t.DrawTextAt(108, y, "－－－－－－－");
            continue;
        }
        // The name is fitted before the class column.
        char name[32] = {};
        // At most 14 bytes are copied into a zeroed array of 32, so the text is terminated even
        // when the race name is cut.
        StrCopyN(name, GetRaceName(static_cast<uint32_t>(race)), 14);
        t.DrawTextAt(108, y, name);
        const uint32_t r = static_cast<uint32_t>(race);
        // Only a graded race whose class mark is not hidden shows its class; other races keep
        // their name and get dashes in this column.
        t.DrawTextAt(220, y, !HidesRaceClassMark(r) && IsGradedRace(r) ? GetRaceClassFullName(r) : "－－");
    }
}

void EditStallionPedigreeScreen::DrawFactorIconsOnScreen() {
    if (textLayer_) DrawFactorIcons(*textLayer_, FactorSet::Of(model_), Rect{160, 460, 85, 24}, 170, 460);
}

// ---- Pedigree area ------------------------------------------------------------------------------------

bool EditStallionPedigreeScreen::IsSlotAvailable(uint32_t slot) const {
    // Answers from what the last DrawPedigreeArea stored. The parent lines view is for looking
    // only, so there every slot is unavailable and gets no button.
    if (slot >= kPedigreeSlots) return false;
    if (view_ == kPedigreeNames) return nameAvailable_[slot];
    if (view_ == kPedigreeLines) return lineAvailable_[slot];
    return false;
}

void EditStallionPedigreeScreen::DrawPedigreeArea() {
    if (!textLayer_) return;
    ScopedUpdateHold hold;
    for (uint32_t s = 0; s < kPedigreeSlots; ++s) {
        const SlotRect r = PedigreeSlotRect(s);
        DrawPicture(g_PackPictureCache, kSlotBackground + SlotKind(s), r.x, r.y, kRasterCopyNonZero, *this, 1);
    }
    RemoveSlotButtons();
    uint16_t ids[kPedigreeSlots];
    CopyAncestors(model_, ids);
    // Only the array of the current view is refreshed. The other may be out of date, but it is not
    // read until the view changes, and a view command on a shown screen repaints through here
    // first.
    if (view_ == kPedigreeNames) ComputeNameAvailability(ids, model_.StallionId(), nameAvailable_);
    if (view_ == kPedigreeLines) ComputeLineAvailability(ids, model_.StallionId(), lineAvailable_);
    for (uint32_t s = 0; s < kPedigreeSlots; ++s) {
        const SlotRect r = PedigreeSlotRect(s);
        const int32_t kind = SlotKind(s);
        if (!IsSlotAvailable(s)) {
            DrawPicture(g_PackPictureCache, kSlotPlain + kind, r.x, r.y, kRasterCopyNonZero, *this, 1);
            continue;
        }
        // The lines view shows its buttons with the hover look at rest.
        const bool lines = view_ == kPedigreeLines;
        // Both looks are offset by the slot's kind, and the two bases trade places in the lines
        // view, so the button still changes when pointed at.
        const int32_t normal = (lines ? kSlotHover : kSlotNormal) + kind;
        const int32_t hover = (lines ? kSlotNormal : kSlotHover) + kind;
        slots_[s] = std::make_unique<HoverPictureButton>(static_cast<uint16_t>(kFirstSlot + s), Rect{r.x, r.y, r.w, r.h},
                                                         normal, kSlotPressed + kind, hover, 0xFFFF, -1, 1);
        AddChild(slots_[s].get());
        slots_[s]->DrawFace(0);
    }

    Widget& t = *textLayer_;
    t.DrawBox(kPedigreeArea.x, kPedigreeArea.y, kPedigreeArea.w, kPedigreeArea.h, 0, kRasterCopy, 0);
    t.DrawBox(244, 344, 180, 20, 0, kRasterCopy, 0);
    t.SetTextColor(kRasterCopyNonZero, kTextInk, 0);
    // The heading names the line of slot 0, the sire. It needs both a known sire and a valid line,
    // otherwise dashes stand in its place.
    const uint32_t line = model_.GetAncestorLine(0);
    char text[64];
    if (ids[0] < kNoAncestor && line < kNoLine)
        FormatString(text, "%s系", GetSireLineName(line));
    else
        StrCopyN(text, "－－－－－－－－－系", sizeof text - 1);
    t.DrawTextAt(248, 348, text);
    for (uint32_t s = 0; s < kPedigreeSlots; ++s) {
        if (ids[s] >= kNoAncestor) continue;
        // A long name (a created ancestor's takes up to 14 characters) steps down in size until its
        // cells end inside its slot, on the same middle line; the gothic keeps an even height, whose
        // characters take whole pixels.
        const uint32_t line = model_.GetAncestorLine(s);
        const uint32_t shownLine = view_ == kPedigreeParentLines && line < kNoLine ? GetSireLineParent(line) : line;
        // Estimates the width of what will be drawn. In the two line views, two bytes are added to
        // the line name for the suffix after it.
        const int32_t bytes = view_ == kPedigreeNames ? static_cast<int32_t>(std::strlen(GetRegistryName(ids[s])))
                                                      : static_cast<int32_t>(std::strlen(GetSireLineName(shownLine))) + 2;
        const SlotRect r = PedigreeSlotRect(s);
        const Point at = kEntryPlaces[s];
        // Each byte counts as half the height in width, so 28 bytes take 196 pixels at height 14
        // and 168 at 12. Shrinking goes in steps of 2 and stops at the smallest height even if the
        // text is still too wide; half the lost height is then added to y to keep it centred.
        int32_t height = kPedigreeNameHeight;
        while (height > kSmallestEntryHeight && bytes * height / 2 > r.x + r.w - at.x) height -= 2;
        layout_check::TextBoxScope box(t, Rect{r.x, r.y, r.w, r.h});
        DrawPedigreeLines(t, at.x, at.y + (kPedigreeNameHeight - height) / 2, ids[s], line, view_, true,
                          IsDuplicateInList(ids, s, kPedigreeSlots) != 0, false, height);
    }
}

// Returns -1 when nothing was changed, which Command relies on. After the check only the names and
// lines views can remain, so whatever is not names chooses a line.
int32_t EditStallionPedigreeScreen::OnSlotCommand(uint32_t slot) {
    if (!IsSlotAvailable(slot)) return -1;
    if (view_ == kPedigreeNames) return EditAncestorName(model_, slot);
    return ChooseAncestorLine(model_, slot);
}

int32_t EditStallionPedigreeScreen::OnPedigreeClick(Point at) {
    const int32_t slot = PedigreeSlotAt(at.x, at.y);
    // An available slot has its own button, so only a slot without one gets the explanation. The
    // result is -1 in every case, since a click here edits nothing.
    if (slot < 0 || IsSlotAvailable(static_cast<uint32_t>(slot))) return -1;
    ExplainUnavailableSlot(model_, view_, static_cast<uint32_t>(slot));
    return -1;
}

// ---- Commands -----------------------------------------------------------------------------------------

int32_t EditStallionPedigreeScreen::RunFieldCommand(int32_t command) {
    EditStallionModel& m = model_;
    // Simple menu fields are settled by the table; the rest fall through to the switch. On either
    // path -1 tells Command that nothing was chosen.
    for (const MenuField& f : kMenuFields) {
        if (f.command != command) continue;
        const int32_t r = RunMenu(f.labels, f.count);
        if (r < 0) return r;
        m.Set(f.field, f.values ? f.values[r] : r);
        // Stamina and both flexibilities make the distance.
        if ((f.field == kEditFlexibility1 || f.field == kEditFlexibility2) && m.CanComputeDistance()) m.ComputeDistance();
        return r;
    }
    int32_t r = -1;
    switch (command) {
    case 243: return EditStallionName(m);
    case 245:
        // Row 0 is age 4 and row 19 is age 23. The menu's first value and the stored sum must
        // change together.
        if ((r = RunNumberMenu("%w歳", 4, 1, 20)) >= 0) m.Set(kEditAge, 4 + r);
        return r;
    case 246: return EditStartsAndWins(m);
    case 247:
        AddNotableWin(m);
        return 0;
    case 248:
    case 249:
    case 250:
    case 251: return ChangeNotableWin(m, static_cast<uint32_t>(command - 248));
    case 252:
        // Must mirror the menu's series of 50 to 1000: row 3 shows 200 and stores 50 * 4 = 200.
        if ((r = RunNumberMenu("%w万", 50, 50, 20)) >= 0) m.Set(kEditStudFee, 50 * (r + 1));
        return r;
    case 253:
        // The player picks a level but the model holds a figure, so the row is turned into one
        // here and DrawFieldTexts turns it back into a level. Speed and stamina work the same way
        // with grades.
        if ((r = RunMenu(kRatings, 3)) >= 0) m.Set(kEditRating, RandomRatingForLevel(static_cast<uint32_t>(r)));
        return r;
    case 256:
        if ((r = RunMenu(kGrades, 4)) >= 0) m.Set(kEditSpeed, RandomSpeedForGrade(static_cast<uint32_t>(r)));
        return r;
    case 257:
        if ((r = RunMenu(kGrades, 4)) >= 0) {
            m.Set(kEditStamina, RandomStaminaForGrade(static_cast<uint32_t>(r)));
            // The distance depends on stamina, so it is recomputed with each new stamina, once the
            // model has enough to do so.
            if (m.CanComputeDistance()) m.ComputeDistance();
        }
        return r;
    case 261:
        if ((r = RunNumberMenu("%w番", 0, 1, 21, "なし")) >= 0) {
            m.Set(kEditFaceMark, r);
            // The portrait key follows the mark, so both are set in one step; mark 14, for
            // example, brings key 5.
            m.Set(kEditPortraitKey, PortraitKeyForFaceMark(r));
        }
        return r;
    case 263:
    case 264:
    case 265:
    case 266: {
        // Button codes run across the two columns while leg numbers run down them: 263 and 265 are
        // legs 0 and 1, 264 and 266 are legs 2 and 3. LegOf translates, matching kLegPlaces.
        const uint32_t leg = LegOf(command);
        m.SetLegMark(leg, !m.GetLegMark(leg));
        return 0;
    }
    case 275:
        m.Set(kEditWeaknessFlag, m.Get(kEditWeaknessFlag) ? 0 : 1);
        return 0;
    case 276:
    case 277:
    case 278:
        view_ = command - kViewNames;
        return 0;
    case kFactors: return EditFactors(m);
    default: return -1;
    }
}

// Entry point for the buttons. Back and Save end or keep the screen themselves; field and slot
// commands report -1 for no change, and any other result marks the model as modified, which makes
// Back ask before leaving. Unknown codes return -1.
int32_t EditStallionPedigreeScreen::Command(int32_t command) {
    if (command == kBack) {
        Back();
        return 0;
    }
    if (command == kSave) {
        Save();
        return 0;
    }
    int32_t result = -1;
    if (command >= kFirstField && command <= kLastField) {
        PlaySoundEffect(kClickSound, 0);
        result = RunFieldCommand(command);
        if (result != -1) model_.SetModified(true);
        // Commands also work on a screen that is not shown; the model changes and the drawing is
        // skipped.
        if (flags & kWidgetShown) {
            // The whole face follows the model: the texts, figures, area and icons all read it.
            Paint();
        }
        return result;
    }
    if (command >= kFirstSlot && command <= kLastSlot) {
        result = OnSlotCommand(static_cast<uint32_t>(command - kFirstSlot));
        if (result != -1) {
            model_.SetModified(true);
            if (flags & kWidgetShown) DrawPedigreeArea();
        }
    }
    return result;
}

// Leaves without saving. An edited model needs the player's consent first, and a refusal returns
// before anything is touched. Ancestors created but no longer used are then collected, and a new
// stallion's own registry entry is removed with its name.
void EditStallionPedigreeScreen::Back() {
    Dialogue& d = GetDialogue();
    if (model_.IsModified() && !d.Ask(EditScreenGuide(), model_.IsNew() ? kMessageLeaveNew : kMessageLeaveEdited)) return;
    CollectUnusedCreatedAncestors();
    if (model_.IsNew() && model_.RegistryId() < kNoAncestor) {
        for (uint32_t w = 0; w < 2; ++w) {
            const uint32_t word = GetRegistryNameWord(model_.RegistryId(), w);
            // Only words from kCreatedNameFirstId upward are created names, stored by their
            // distance from it; other words are left alone. This has to come before
            // ClearRegistryEntry, because the word numbers are read from that entry.
            if (IsWordIdValid(word) && word >= kCreatedNameFirstId) ClearCreatedName(word - kCreatedNameFirstId);
        }
        ClearRegistryEntry(model_.RegistryId());
    }
    RemoveSlotButtons();
    g_ModalEndFlag = 1;
}

// Each failed check, and a refusal of the question, returns with the screen still open and nothing
// written.
void EditStallionPedigreeScreen::Save() {
    Dialogue& d = GetDialogue();
    if (!model_.IsComplete()) {
        d.Say(EditScreenGuide(), kMessageIncomplete);
        return;
    }
    if (!model_.AreWinsConsistent()) {
        d.Say(EditScreenGuide(), kMessageWinsDisagree);
        return;
    }
    if (!d.Ask(EditScreenGuide(), kMessageAskSave)) return;
    // The order matters: the model enters the tables, unused created ancestors are collected, and
    // only then are the two working files written, so that they hold the result of both steps.
    model_.SaveToTables();
    CollectUnusedCreatedAncestors();
    SaveHorseDatabase(kWorkingHorseDatabase);
    SaveCreatedNames(kWorkingCreatedNames);
    RemoveSlotButtons();
    g_ModalEndFlag = 1;
}

void EditStallionPedigreeScreen::OnNotify(InputEvent& event) {
    if (event.type == kEventRightButton) {
        Back();
        return;
    }
    if (event.type != kEventLeftButton) return;
    // A click that no button took lands on the screen or on its text layer.
    if (event.code == id || (textLayer_ && event.code == textLayer_->id)) {
        OnPedigreeClick(event.pos);
        return;
    }
    // Whatever is left came from a button, whose code is its command number.
    Command(event.code);
}

void EditStallionPedigreeScreen::OnTick(InputEvent&) {
    for (size_t i = 0; i < 37; ++i) {
        HoverPictureButton* b = fields_[i].get();
        if (!b) continue;
        const int32_t command = kFieldButtons[i].command;
        // The button of the current view is held in face 1 on every tick, so it stays marked while
        // the pointer is elsewhere. The other field buttons follow the pointer and fall back to
        // face 0 when DrawState reports nothing.
        if (command >= kViewNames && command <= kViewParentLines && command - kViewNames == view_)
            b->DrawFace(1);
        else if (!b->DrawState(0, 1))
            b->DrawFace(0);
    }
    for (auto& b : slots_)
        if (b) b->DrawState(0, 1);
}

// Runs the screen until Back or Save sets g_ModalEndFlag. The flag is global, so it is cleared as
// soon as the loop returns and cannot end another modal loop. Hide then resets the model, so the
// caller finds the outcome in the tables and not in the model it passed.
void RunStallionEditScreen(EditStallionModel& model) {
    EditStallionPedigreeScreen screen(model);
    screen.Show();
    RunModal(g_MainWindowId);
    g_ModalEndFlag = 0;
    screen.Hide();
}
