// The scripted dialogue of the flow tests.
#include "tests/support/scripted_dialogue.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "gamekit/talk_speakers.h"
#include "info/entity_pickers.h"

namespace test_support {

namespace {

// Plays the player's side of a flow without windows: a call that needs an answer takes the front
// of its queue or a default, then writes its line through Note. Open and Close track the current
// speaker, which OnSay and OnAsk fall back on for lines that name none. Spoken lines enter the
// scene separately, with the speaker's label, so their Note calls pass false. The marks of a pick
// outlive the call, for IsMarked and for a list that is reopened.
const char* kEntryNames[] = {"full-width", "full-width-entry", "reading", "crown-name", "katakana-name", "horse-name", "race-name", "file-name", "stallion-name"};

template <typename T>
std::optional<T> Take(std::deque<T>& queue) {
    // Nothing queued gives nullopt, so each caller states its own default with value_or.
    if (queue.empty()) return std::nullopt;
    T value = std::move(queue.front());
    queue.pop_front();
    return value;
}

// The speaker as a person of his kind: "secretary 0", "trainer 12", "uncle".
std::string SpeakerLabel(uint32_t s) {
    struct Range {
        uint32_t first;
        const char* kind;
    };
    // The first row that matches wins, so the rows must run from the highest start to the lowest;
    // the row at 0 catches whatever is left. A speaker 12 above the trainers' start reads "trainer
    // 12".
    static const Range kRanges[] = {{kFirstSecretarySpeaker, "secretary"}, {kFirstSpecialSpeaker, "special"},
                                    {kFirstJockeySpeaker, "jockey"},       {kFirstTrainerSpeaker, "trainer"},
                                    {kFirstRanchPersonSpeaker, "ranch-person"}, {0, "owner"}};
    // The single speakers are tested before the ranges, as the row at 0 would match them too and
    // give them a number.
    if (s == kAuctioneerSpeaker || s == kAuctioneerSpeaker + 1) return "auctioneer";
    if (s == kUncleSpeaker) return "uncle";
    if (s >= kNobodySpeaker) return "nobody";
    for (const Range& r : kRanges)
        if (s >= r.first) return std::string(r.kind) + " " + std::to_string(s - r.first);
    return "nobody";
}

std::string Said(const TalkLine& line) {
    return line.message != 0 ? std::to_string(line.message) : "「" + std::string(line.text) + "」";
}

}  // namespace

std::string ScriptedDialogue::Transcript() const {
    std::string out;
    for (const std::string& line : lines) out += line + "\n";
    return out;
}

std::string ScriptedDialogue::Scene() const {
    std::string out;
    for (const std::string& line : scene) out += line + "\n";
    return out;
}

bool ScriptedDialogue::Has(const std::string& line) const {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

size_t ScriptedDialogue::Count(const std::string& prefix) const {
    // rfind from position 0 can match only at the start of a line, so this is a prefix test: "say
    // 30" counts "say 3096" as well.
    return static_cast<size_t>(
        std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
}

// An open talk and its speaker stay, so a later Open for the same speaker still writes nothing.
void ScriptedDialogue::Forget() {
    lines.clear();
    scene.clear();
    talks.clear();
    listed.clear();
    listedValues.clear();
}

bool ScriptedDialogue::AllAnswered() const {
    return answers.empty() && choices.empty() && entries.empty() && picks.empty() && infos.empty();
}

void ScriptedDialogue::Open(uint32_t speaker, WindowId) {
    if (talking_ && speaker == speaker_) return;
    talking_ = true;
    speaker_ = speaker;
    Note("open " + SpeakerLabel(speaker), false);
}

void ScriptedDialogue::Close() {
    if (!talking_) return;
    talking_ = false;
    speaker_ = kTalkSpeaker;
    Note("close", false);
}

void ScriptedDialogue::Record(const TalkLine& line) {
    // A line that names its speaker takes over the open talk, so later lines without one are
    // credited to him.
    if (talking_ && line.speaker != kTalkSpeaker) speaker_ = line.speaker;
    talks.push_back(TalkRecord{line.speaker == kTalkSpeaker ? speaker_ : line.speaker, line.message, line.text});
    if (onTalk) onTalk(talks.back());
}

void ScriptedDialogue::OnSay(const TalkLine& line) {
    // A prompt, or a line of the talk's speaker, without an open talk shows nothing.
    if ((!line.wait || line.speaker == kTalkSpeaker) && !talking_) return;
    scene.push_back(SpeakerLabel(line.speaker == kTalkSpeaker ? speaker_ : line.speaker) + ": " + Said(line));
    Note((line.wait ? "say " : "prompt ") + Said(line), false);
    Record(line);
}

bool ScriptedDialogue::OnAsk(const TalkLine& line) {
    // Recorded before the answer is taken, so an onTalk callback can still queue the answer to
    // this very question. The scene line below also needs the resolved speaker from talks.back().
    Record(line);
    const bool yes = Take(answers).value_or(false);
    const std::string answer = yes ? " → yes" : " → no";
    scene.push_back(SpeakerLabel(talks.back().speaker) + ": " + Said(line) + "?" + answer);
    Note("ask " + Said(line) + answer, false);
    return yes;
}

int32_t ScriptedDialogue::Menu(const MenuRequest& m) {
    std::string line = "menu " + std::to_string(m.x) + "," + std::to_string(m.y);
    for (int32_t i = 0; i < m.count; ++i) {
        const char* label = m.itemText ? m.itemText(i) : m.labels ? m.labels[i] : nullptr;
        line += std::string(" ") + (label ? label : "");
    }
    int32_t choice = Take(choices).value_or(-1);
    // A choice past the last item cancels: with 3 items, a queued 3 becomes -1.
    if (choice >= m.count) choice = -1;
    Note(line + " → " + (choice < 0 ? std::string("cancel") : std::to_string(choice)));
    return choice;
}

bool ScriptedDialogue::Enter(const EntryRequest& e) {
    // strnlen keeps the read inside the buffer even when no terminator is there. A missing buffer
    // is noted as an empty text, so offered still gains one element per entry.
    offered.emplace_back(e.buffer && e.size > 0 ? std::string(e.buffer, strnlen(e.buffer, static_cast<size_t>(e.size))) : "");
    // The queue holds optionals, so an empty queue and a queued nullopt both end as a cancel.
    const std::optional<std::string> text = Take(entries).value_or(std::nullopt);
    // The kind is the index into kEntryNames, so that table must keep the order of the enum's
    // values.
    const std::string head = std::string("enter ") + kEntryNames[static_cast<size_t>(e.kind)] + " " +
                             std::to_string(e.size) + " → ";
    if (!text) {
        if (e.buffer && e.size > 0) std::memset(e.buffer, 0, static_cast<size_t>(e.size));
        Note(head + "cancel");
        return false;
    }
    // The text is cut to the buffer: size 12 takes at most 11 bytes and the terminator. The
    // transcript line shows the text uncut.
    if (e.buffer && e.size > 0) std::snprintf(e.buffer, static_cast<size_t>(e.size), "%s", text->c_str());
    Note(head + *text);
    return true;
}

int32_t ScriptedDialogue::Pick(PickRequest& p) {
    const int32_t count = CountListIds(p.kind, p.ids);
    // A list reopened as it was left keeps its marks, unless it takes only one.
    const bool keeps = (p.options.flags & kPickerReopen) && p.options.maxMarks > 1;
    // Marks are kept by position, so they carry over only when the count is unchanged.
    if (!keeps || marks_.size() != static_cast<size_t>(count)) marks_.assign(static_cast<size_t>(count), false);
    const PickAnswer answer = Take(picks).value_or(PickAnswer{{}, {}, true, {}});
    for (int32_t at : answer.open)
        if (at >= 0 && at < count && p.action) p.action(p.ids[at]);
    for (int32_t at : answer.unmarks)
        if (at >= 0 && at < count) marks_[static_cast<size_t>(at)] = false;
    // Marks are set one at a time, after the unmarks, so a check that calls IsMarked sees the
    // marks accepted before it.
    for (int32_t at : answer.marks)
        if (at >= 0 && at < count && (!p.check || p.check(p.ids[at]))) marks_[static_cast<size_t>(at)] = true;
    // Kept marks count too: 2 kept, 1 taken away and 2 new give 3. Closing gives -1 but leaves
    // marks_ as it stands.
    const int32_t result =
        answer.close ? -1 : static_cast<int32_t>(std::count(marks_.begin(), marks_.end(), true));
    Note(std::string("pick ") + ListName(p.kind) + " " + std::to_string(count) +
         (p.options.flags & kPickerReopen ? " again" : "") + " → " +
         (result < 0 ? std::string("closed") : std::to_string(result)));
    return result;
}

bool ScriptedDialogue::IsMarked(int32_t position) const {
    return position >= 0 && static_cast<size_t>(position) < marks_.size() && marks_[static_cast<size_t>(position)];
}

void ScriptedDialogue::ShowList(const ListRequest& l) {
    const int32_t count = CountListIds(l.kind, l.ids);
    listed.emplace_back(l.ids, l.ids + count);
    // Added even when the list has no values, so listed and listedValues share their indexes.
    listedValues.emplace_back();
    if (l.values) listedValues.back().assign(l.values, l.values + count);
    Note(std::string("list ") + ListName(l.kind) + " " + std::to_string(count));
}

int32_t ScriptedDialogue::Browse(InfoRequest& r) {
    // Read before the action runs or the position moves, so the transcript names the entity the
    // window opened on.
    const uint32_t shown = r.Shown();
    const InfoAnswer answer = Take(infos).value_or(InfoAnswer{});
    int32_t result = answer.result;
    if (answer.runAction && r.action) result = r.action(shown);
    if (answer.position >= 0 && r.position) *r.position = answer.position;
    Note(std::string("info ") + InfoName(r.kind) + " " + std::to_string(shown) + " → " + std::to_string(result));
    return result;
}

void ScriptedDialogue::OnTrace(const char* step, uint32_t value, const char* text) {
    // Called before the withTrace test, so steps are heard even when the transcript leaves them
    // out.
    if (onStep) onStep(step);
    if (!withTrace) return;
    std::string line = std::string("trace ") + step;
    if (value != 0) line += " " + std::to_string(value);
    if (text) line += std::string(" ") + text;
    Note(line, false);
}

}  // namespace test_support
