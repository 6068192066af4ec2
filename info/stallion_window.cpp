// The stallion information window's two views, their switch panels and commentator, and the browse
// over a list of stallions.
#include "info/stallion_window.h"

#include <cstring>

#include "database/entities/broodmare.h"
#include "database/storage/game_state.h"
#include "database/entities/pedigree_registry.h"
#include "framework/app.h"
#include "framework/display.h"
#include "framework/raster.h"
#include "framework/text_format.h"
#include "gamekit/buttons.h"
#include "gamekit/modal.h"
#include "gamekit/panel_ops.h"
#include "gamekit/screen_buttons.h"
#include "info/broodmare_panels.h"
#include "info/pedigree_panels.h"
#include "info/stallion_commands.h"
#include "info/stallion_panels.h"
#include "media/message_context.h"
#include "media/message_text.h"
#include "media/picture_archive.h"
#include "media/picture_cache.h"

// Runs the stallion information window: a plain view with a pedigree page and a ranking page, and
// a mating view that sets the stallion beside a broodmare. BrowseStallionInfo puts both windows
// into one StallionViews object and hands it to RunInfoBrowse, which works through that object's
// methods. Commands that end or change the view report through g_ModalResult. The plain window
// builds the panels of both pages at once and attaches those of the current page, so changing
// pages means sliding, removing and adding children. This row holds the stallion's constants for
// the browse.
const InfoKindRow kStallionKind{"stallion",        kStallionWindowId, kStallionNone, ClosingResults({5, 8, 10}),
                                kStallionMarking,  kStallionPrevious | kStallionNext, InfoMarks::Callbacks,
                                InfoAction::None};

namespace {

constexpr int32_t kMatingButtonsPlate = 1688;
constexpr int32_t kSwitchPlate = 1754;
constexpr uint16_t kViewSwitchId = 213, kPageSwitchId = 214;
constexpr uint32_t kProgenyCountMessage = 39006, kProgenyWinsMessage = 39007, kNotableProgenyMessage = 39008;


// The switch buttons: pressed down through the first list, back up through the second.
const SwitchButtonLook kViewLooks[2] = {
    {266, {3356, 3331, 3332, 3333, 3334, 3335, 3363, kFrameListEnd}, {3363, 3336, 3337, 3338, 3339, 3340, 3356, kFrameListEnd}, -1, -1, {23, 86}},
    {267, {3357, 3341, 3342, 3343, 3344, 3345, 3364, kFrameListEnd}, {3364, 3346, 3347, 3348, 3349, 3350, 3357, kFrameListEnd}, -1, -1, {23, 142}},
};
// The order matches the latched index: 0 is the pedigree page and 1 the ranking page. Each pair of
// lists joins up, the first button going down from 3755 to 3746 and back up from 3746 to 3755.
const SwitchButtonLook kPageLooks[2] = {
    {268, {3755, 3616, 3617, 3618, 3619, 3620, 3746, kFrameListEnd}, {3746, 3621, 3622, 3623, 3624, 3625, 3755, kFrameListEnd}, 3813, 3814, {23, 86}},
    {269, {3756, 3626, 3627, 3628, 3629, 3630, 3747, kFrameListEnd}, {3747, 3631, 3632, 3633, 3634, 3635, 3756, kFrameListEnd}, 3815, 3816, {23, 142}},
};

// A copy of a message's text (the next message would overwrite it).
void CopyMessage(char* out, size_t size, uint32_t message) {
    // strncpy writes no terminator when the text fills the space, so the last byte is set by hand;
    // a 512-byte buffer keeps at most 511 bytes of text.
    std::strncpy(out, GetMessageText(message), size - 1);
    out[size - 1] = '\0';
}

// The commands both views of the stallion window add to the frame's; false for a command of one
// view alone.
bool HandleSharedCommand(uint32_t code, uint32_t stallion) {
    switch (code) {
    case kRemarkCommand: ShowStallionRemarks(stallion); return true;
    case kActionCommand:
        // The result is set only after a confirmation. A refusal still counts as a handled
        // command, so the caller does not look at the code again and the window stays open.
        if (ConfirmMatingCommand(stallion)) g_ModalResult = kInfoTaken;
        return true;
    default: return false;
    }
}

}  // namespace

// ---- The commentator -------------------------------------------------------------------------------------

int32_t MakeStallionCommentatorLines(uint32_t stallion, char (&lines)[6][kCommentatorLineBytes + 1]) {
    // The messages below are read in this stallion's context, so it is set before the first of
    // them.
    SetMsgStallion(static_cast<uint16_t>(stallion), 0);
    char text[512];
    int32_t n = 0;
    // Accepts a line only if it has text and fits. The rows have one byte more than
    // kCommentatorLineBytes, so the longest accepted line still has room for its terminator.
    auto keep = [&](const char* t) {
        if (!t || !t[0] || std::strlen(t) > static_cast<size_t>(kCommentatorLineBytes)) return false;
        // n cannot pass the six rows: two count lines and at most four progeny lines.
        std::strcpy(lines[n++], t);
        return true;
    };
    SetMsgRegister(static_cast<int32_t>(GetStallionRacingProgeny(stallion)), 0);
    CopyMessage(text, sizeof text, kProgenyCountMessage);
    // Stopping at the first rejected line keeps the kept lines in one run from row 0, as the
    // returned count implies.
    if (!keep(text)) return n;
    // The same register serves both counts, which works because the first message has already been
    // copied out.
    SetMsgRegister(static_cast<int32_t>(GetStallionProgenyGradedWins(stallion)), 0);
    CopyMessage(text, sizeof text, kProgenyWinsMessage);
    if (!keep(text)) return n;
    for (uint32_t i = 0; i < 4; ++i) {
        char name[64];
        std::strncpy(name, GetStallionNotableProgenyName(stallion, i, 0), sizeof name - 1);
        name[sizeof name - 1] = '\0';
        // An empty name ends the list, so later slots are not read even if they hold a name.
        if (!name[0]) break;
        char race[64];
        std::strncpy(race, GetNotableProgenyRaceName(stallion, i), sizeof race - 1);
        race[sizeof race - 1] = '\0';
        char format[512];
        CopyMessage(format, sizeof format, kNotableProgenyMessage);
        FormatString(text, format, name, race);
        if (!keep(text)) break;
    }
    // The count is between 0 and 6; rows beyond it were not written here.
    return n;
}

StallionCommentatorPanel::StallionCommentatorPanel(uint32_t stallion) {
    Create(kSeasonCharacter);
    SetStallion(stallion);
}

void StallionCommentatorPanel::SetStallion(uint32_t stallion) {
    // Zeroed, so that the unused rows are empty strings when their pointers are passed on.
    char lines[6][kCommentatorLineBytes + 1] = {};
    // Without a stallion the count is 0, which clears the commentator instead of leaving the
    // previous lines.
    const int32_t n = stallion < kStallionNone ? MakeStallionCommentatorLines(stallion, lines) : 0;
    const char* texts[6];
    // The pointers lead into a local array and are valid only until this method returns.
    for (int32_t i = 0; i < 6; ++i) texts[i] = lines[i];
    ReplaceLines(n, texts);
}

// ---- The switch panels --------------------------------------------------------------------------------------

SwitchPanel::SwitchPanel(Kind kind, int32_t latched)
    : LatchingSwitchPanel(kind == ViewSwitch ? kViewSwitchId : kPageSwitchId, kSwitchPlate,
                          kind == ViewSwitch ? kViewLooks : kPageLooks, 2, latched) {}

// ---- The plain view -------------------------------------------------------------------------------------------

StallionInfoWindow::~StallionInfoWindow() {
    // Hides the window while its panels still exist; Release deletes them afterwards.
    if (IsShown()) Hide();
    Release();
}

void StallionInfoWindow::RefreshPage(uint32_t id) {
    ScopedUpdateHold hold;
    UpdateButtons();
    header->SetStallion(id, ShownMarked(kStallionMarking) ? 1 : 0);
    // Panels of the page not in view are updated as well, here the record and below the pedigree
    // and the graph. A later page change can then attach them without loading the stallion again.
    for (InfoPanel* p : std::initializer_list<InfoPanel*>{name, rank, comment, aptitude, record}) p->SetId(id);
    commentator->SetStallion(id);
    // The pedigree is the stallion's own, so it takes his sire and dam; the mating view passes
    // different ids.
    pedigree->SetHorses(GetStallionLine(id), GetStallionSireRegistryId(id), GetStallionDamRegistryId(id));
    graph->SetStallion(id);
}

void StallionInfoWindow::MakePage(uint32_t id) {
    const uint32_t flags = flagWord;
    // The fee bit is added for the header alone; flagWord keeps the caller's flags for the
    // buttons.
    header = new StallionHeaderPanel(id, flags | kStallionFee, ShownMarked(kStallionMarking) ? 1 : 0);
    name = new StallionNamePanel(id);
    rank = new StallionRankPanel(id);
    comment = new StallionCommentPanel(id);
    aptitude = new StallionAptitudePanel(id);
    record = new StallionRecordPanel(id);
    pedigree = new PedigreePanel(GetStallionLine(id), GetStallionSireRegistryId(id), GetStallionDamRegistryId(id),
                                 ancestorMode);
    graph = new SireRankGraphPanel(id);
    // Three buttons are passed with their flags, and the fourth place, x[3], goes to the mating
    // button.
    const auto x = BottomRowPlaces(flags, {kStallionClose, kStallionRemark, kStallionMarking});
    close = new ScreenButton(kCloseButtonIndex, x[0], 1);
    remark = new ScreenButton(kRemarkButtonIndex, x[1], 1);
    // Begins as unusable; UpdateButtons sets the mode that follows from the marking flag.
    mark = new ScreenModeButton(x[2], kMarkModeUnusable);
    mating = new ScreenButton(kActionButtonIndex, x[3], 1);
    commentator = new StallionCommentatorPanel(id);
    bar = new ScreenButtonBar();
    // Index 0 latches the plain view's button. The mating window makes its own switch with index
    // 1.
    if (flags & kStallionViewSwitch) viewSwitch = new ViewSwitchPanel(0);
    if (flags & kStallionPageSwitch) pageSwitch = new PageSwitchPanel(page);
    for (Widget* w : std::initializer_list<Widget*>{header, name, rank, comment, aptitude}) AddChild(w);
    // Both pages' panels exist by now; only those of the current page become children. Release
    // must therefore delete panels that were not attached too.
    if (page == 0) {
        AddChild(record);
        AddChild(pedigree);
    } else {
        AddChild(graph);
    }
    for (Widget* w : std::initializer_list<Widget*>{close, remark, mark, mating}) AddChild(w);
    // The ranking page always has the commentator.
    commentatorIsChild = g_CommentatorShown || page == 1;
    // Commentator and button bar take turns, so just one of them is attached. commentatorIsChild
    // remembers which, for the page change to read.
    AddChild(commentatorIsChild ? static_cast<Widget*>(commentator) : static_cast<Widget*>(bar));
    if (viewSwitch) AddChild(viewSwitch);
    if (pageSwitch) AddChild(pageSwitch);
}

void StallionInfoWindow::UpdateButtons() {
    if (mark) mark->SetMode(MarkModeBy(kStallionMarking));
    // The flags decide only whether a button is active; the button remains a child of the window
    // either way.
    SetBottomButtonActive(remark, flagWord & kStallionRemark);
    SetBottomButtonActive(close, flagWord & kStallionClose);
    SetBottomButtonActive(mating, flagWord & kStallionMating);
}

void StallionInfoWindow::Release() {
    // The parts that hold buttons or panels of their own are closed before they are deleted. The
    // null tests also cover the switches, which exist only when their flags were given.
    if (header) header->CloseButtons();
    if (commentator) commentator->CloseParts();
    if (viewSwitch) viewSwitch->Close();
    if (pageSwitch) pageSwitch->Close();
    DeleteOwned(header);
    DeleteOwned(name);
    DeleteOwned(rank);
    DeleteOwned(comment);
    DeleteOwned(aptitude);
    DeleteOwned(record);
    DeleteOwned(pedigree);
    DeleteOwned(graph);
    DeleteOwned(commentator);
    DeleteOwned(close);
    DeleteOwned(remark);
    DeleteOwned(mark);
    DeleteOwned(mating);
    DeleteOwned(bar);
    DeleteOwned(viewSwitch);
    DeleteOwned(pageSwitch);
    // With both parts deleted neither is attached, and the flag has to say so until MakePage sets
    // it again.
    commentatorIsChild = false;
}

void StallionInfoWindow::RaiseMarkButton() {
    // Panels added later can lie over the mark button, so ShowRankingPage calls this once the
    // graph is in place.
    if (mark) BringPanelToFront(*mark);
}

void StallionInfoWindow::ShowButtonBar() {
    // The ranking page keeps its commentator.
    if (page != 1) SlideBarIn(commentator, bar);
}

void StallionInfoWindow::ShowCommentator() {
    // The callback loads the lines of the current stallion for the commentator that is about to
    // appear.
    SlideCommentatorIn(bar, commentator, [&] { commentator->SetStallion(entityId); });
}

void StallionInfoWindow::ShowRankingPage() {
    if (page == 1) return;
    const bool animated = IsAnimationOn() && !overlayMode;
    // Without animation the display is held through the whole exchange, so the steps between are
    // not seen. The release at the end has to match this call, so a return added in between must
    // release it too.
    if (!animated) g_Display.HoldUpdates(0);
    // Read before anything moves, because commentatorIsChild changes further down and both later
    // tests need the old state.
    const bool barShown = !commentatorIsChild;
    record->SlideAway(0);
    pedigree->SlideAway(0);
    if (barShown) bar->SlideAway(0);
    // Runs the slides that the SlideAway calls have prepared. The panels are removed only after
    // this, since they must be children while they move.
    RunPanelSlides(*this, animated);
    RemoveChild(record);
    RemoveChild(pedigree);
    if (barShown) RemoveChild(bar);
    AddChild(graph);
    // The graph was not a child until now, so its image is drawn anew before it slides in.
    graph->Redraw();
    graph->SlideIn(0);
    if (barShown) {
        AddChild(commentator);
        // Replaces the bar with the commentator but leaves g_CommentatorShown alone, so the way
        // back can restore the player's choice.
        commentator->SetStallion(entityId);
        commentator->SlideIn(0);
        commentatorIsChild = true;
    }
    RunPanelSlides(*this, animated);
    // Set after the second run of slides, when the new page is complete; the test at the top
    // relies on it.
    page = 1;
    RaiseMarkButton();
    if (!animated) g_Display.HoldUpdates(1);
}

void StallionInfoWindow::ShowPedigreePage() {
    if (page == 0) return;
    const bool animated = IsAnimationOn() && !overlayMode;
    if (!animated) g_Display.HoldUpdates(0);
    // Asks the global choice and not commentatorIsChild, which is true on the ranking page in
    // either case. If the bar was chosen, the commentator leaves with the graph and the bar
    // returns with the pedigree.
    const bool barChosen = !g_CommentatorShown;
    graph->SlideAway(0);
    if (barChosen) commentator->SlideAway(0);
    RunPanelSlides(*this, animated);
    // As in the other direction, the old panels are detached after their slide and before the new
    // ones are attached.
    RemoveChild(graph);
    if (barChosen) {
        RemoveChild(commentator);
        commentatorIsChild = false;
    }
    AddChild(record);
    AddChild(pedigree);
    record->SlideIn(0);
    pedigree->SlideIn(0);
    if (barChosen) {
        AddChild(bar);
        bar->SlideIn(0);
    }
    RunPanelSlides(*this, animated);
    page = 0;
    if (!animated) g_Display.HoldUpdates(1);
}

void StallionInfoWindow::OnCommand(uint32_t code) {
    // Commands common to both views are tried first; the switch below sees only what they left.
    if (HandleSharedCommand(code, entityId)) return;
    switch (code) {
    case kMoveCommand:
        // The window closes only if the move was carried out; otherwise the page stays as it is.
        if (MoveStallionAction(entityId)) g_ModalResult = kInfoClosed;
        break;
    // The view does not change here. The result leaves the window's command handling, and
    // StallionViews::SwitchView makes the change.
    case kToMatingViewCommand: g_ModalResult = kInfoSwitchView; break;
    case kPedigreePageCommand: ShowPedigreePage(); break;
    case kRankingPageCommand: ShowRankingPage(); break;
    default: break;
    }
}

// ---- The mating view ------------------------------------------------------------------------------------------

MatingInfoWindow::~MatingInfoWindow() {
    if (IsShown()) Hide();
    Release();
}

void MatingInfoWindow::Build(uint32_t stallion, uint32_t broodmare) {
    entityId = stallion;
    // The pedigree shown is that of the planned foal, so the stallion himself stands as the sire
    // and the broodmare as the dam. The plain view passes the stallion's parents in these places.
    const uint32_t line = GetStallionLine(stallion), sire = GetStallionRegistryId(stallion);
    // An id from kNoBroodmare up is not looked up; the dam's side gets kRegistryNone.
    const uint32_t dam = broodmare < kNoBroodmare ? GetBroodmareRegistryId(broodmare) : kRegistryNone;
    // While the window is up, browsing only changes the ids in the existing panels. Creating them
    // again would leave the old ones without an owner.
    if (IsShown()) {
        ScopedUpdateHold hold;
        for (InfoPanel* p : std::initializer_list<InfoPanel*>{nameBar, rank, fee, aptitude}) p->SetId(stallion);
        for (InfoPanel* p : std::initializer_list<InfoPanel*>{mareName, mareValue, mareAptitude}) p->SetId(broodmare);
        pedigree->SetHorses(line, sire, dam);
        return;
    }
    CreateWindow(kMatingWindowId, 0);
    previous = new SpriteButton(static_cast<uint16_t>(kPreviousCommand), Rect{696, 255, 42, 64}, Rect{0, 0, 42, 64},
                                0xFFFF, 1, kPreviousButtonFrames, -1, kButtonHoverByImage);
    next = new SpriteButton(static_cast<uint16_t>(kNextCommand), Rect{736, 255, 42, 64}, Rect{0, 0, 42, 64}, 0xFFFF, 1,
                            kNextButtonFrames, -1, kButtonHoverByImage);
    nameBar = new StallionNameBar(stallion);
    rank = new StallionRankPanel(stallion);
    fee = new StallionFeePanel(stallion);
    aptitude = new MatingStallionAptitudePanel(stallion);
    mareName = new MatingBroodmareNameBar(broodmare);
    mareValue = new BroodmareValuePanel(broodmare, 200, 184);
    mareAptitude = new MatingBroodmareAptitudePanel(broodmare);
    pedigree = new LargePedigreePanel(line, sire, dam, 0);
    bar = new ScreenButtonBar();
    close = new ScreenButton(kCloseButtonIndex, kCloseButtonX, 1);
    // The buttons are placed leftwards from the close button, one step for the remark button and
    // two for the mating button.
    remark = new ScreenButton(kRemarkButtonIndex, kCloseButtonX - kBottomButtonStep, 1);
    mating = new ScreenButton(kActionButtonIndex, kCloseButtonX - 2 * kBottomButtonStep, 1);
    viewSwitch = new ViewSwitchPanel(1);
    AddChild(previous);
    AddChild(next);
    for (Widget* w : std::initializer_list<Widget*>{nameBar, rank, fee, aptitude, mareName, mareValue, mareAptitude,
                                                     pedigree, bar, close, remark, mating, viewSwitch})
        AddChild(w);
    // The window is shown after the children are attached, so that they take part in the slide.
    ShowWindowSliding(*this, 0);
}

void MatingInfoWindow::Release() {
    if (viewSwitch) viewSwitch->Close();
    // The loop goes over the addresses of the pointers, so it can set the members themselves to
    // null after deleting.
    for (SpriteButton** b : {&previous, &next}) {
        if (!*b) continue;
        // Detached before the deletion, or the window would keep a pointer to a button that no
        // longer exists.
        RemoveChild(*b);
        delete *b;
        *b = nullptr;
    }
    DeleteOwned(nameBar);
    DeleteOwned(rank);
    DeleteOwned(fee);
    DeleteOwned(aptitude);
    DeleteOwned(mareName);
    DeleteOwned(mareValue);
    DeleteOwned(mareAptitude);
    DeleteOwned(pedigree);
    DeleteOwned(bar);
    DeleteOwned(close);
    DeleteOwned(remark);
    DeleteOwned(mating);
    DeleteOwned(viewSwitch);
}

void MatingInfoWindow::Paint() {
    ScopedUpdateHold hold;
    // The view is never blended over the screen: the frame's fill is black.
    InfoWindowBase::Paint();
    DrawPicture(g_PackPictureCache, kMatingButtonsPlate, 674, 260, kRasterCopyNonZero, *this, 1);
    // Comes after the plate has been drawn, so the backgrounds saved for the buttons include it.
    // Saved earlier, they would bring back the bare frame when a button is redrawn.
    SaveButtonBackgrounds(*this);
}

void MatingInfoWindow::OnCommand(uint32_t code) {
    // The shared commands run first even though this is a condition; the switch to the plain view
    // is tested only if they did not handle the code.
    if (!HandleSharedCommand(code, entityId) && code == kToPlainViewCommand) g_ModalResult = kInfoSwitchView;
}

// ---- The browse ---------------------------------------------------------------------------------------------

namespace {

// The two views of one browse: the plain window, and the mating window while a broodmare is given.
class StallionViews : public InfoBrowseView {
public:
    // A valid broodmare makes the browse begin in the mating view; otherwise it begins in the
    // plain one.
    explicit StallionViews(uint32_t broodmare) : mare_(broodmare), mating_(broodmare < kNoBroodmare) {}

    void BuildPage(uint32_t id, const InfoPageState& p) override {
        if (mating_) {
            matingWindow_.Build(id, mare_);
            // The comment is given again at each build, because it depends on the pair and the
            // stallion changes while browsing.
            ShowMatingComment(id, mare_);
            return;
        }
        plain_.Build(id, p.flags, p.ancestorMode, p.overlayMode, p.index, p.markMax, p.markCount);
    }
    // Asks only the view in use, so after a change of view the answer is about the window that is
    // to be built next.
    bool IsBuilt() const override { return mating_ ? matingWindow_.IsShown() : plain_.IsShown(); }
    void HidePage() override {
        if (mating_)
            matingWindow_.Hide();
        else
            plain_.Hide();
    }
    Widget& PageWindow() override {
        // The casts give both branches one type; the two window classes differ, and the
        // conditional could not combine them otherwise.
        return mating_ ? static_cast<Widget&>(matingWindow_) : static_cast<Widget&>(plain_);
    }
    bool SwitchView() override {
        // The mating view needs the broodmare.
        if (mare_ >= kNoBroodmare) return false;
        // Hides the old view before mating_ is flipped, since HidePage uses mating_ to choose the
        // window.
        HidePage();
        mating_ = !mating_;
        return true;
    }

private:
    uint32_t mare_;
    bool mating_;
    // Both windows live as long as the browse, but a window is built only when its view is first
    // used.
    StallionInfoWindow plain_;
    MatingInfoWindow matingWindow_;
};

}  // namespace

int32_t BrowseStallionInfo(int32_t count, int32_t* index, uint16_t* ids, uint32_t flags, int32_t ancestorMode,
                           int32_t overlayMode, uint32_t broodmare, int32_t markMax, int32_t markCount,
                           InfoCheckFn markFn, InfoUnmarkFn unmarkFn) {
    // Without a broodmare there is no mating view: the page switch takes the switch's place.
    if (broodmare >= kNoBroodmare) flags |= kStallionPageSwitch;
    // A local object, so its windows are hidden and released on return, after the browse has given
    // its result.
    StallionViews views(broodmare);
    return RunInfoBrowse(kStallionKind, views,
                         {.count = count, .index = index, .ids = ids, .flags = flags, .ancestorMode = ancestorMode,
                          .overlayMode = overlayMode, .markMax = markMax, .markCount = markCount, .markFn = markFn,
                          .unmarkFn = unmarkFn});
}

int32_t ShowStallionInfo(uint32_t stallion, uint32_t flags, int32_t ancestorMode, int32_t overlayMode,
                         uint32_t broodmare) {
    // The id is limited before it is narrowed to 16 bits. A value such as 65541 would otherwise
    // wrap to 5 and show a different stallion; this way it becomes kStallionNone.
    uint16_t ids[1] = {static_cast<uint16_t>(stallion < kStallionNone ? stallion : kStallionNone)};
    int32_t index = 0;
    // A list of one with no mark functions and a mark limit of 0. The index is local, so the
    // caller learns only the result.
    return BrowseStallionInfo(1, &index, ids, flags, ancestorMode, overlayMode, broodmare, 0, 0, nullptr, nullptr);
}
