// Speaker numbers, names, portraits and context slots, and the one place where the talk window and
// the portrait frames read the people tables.
#include "gamekit/talk_speakers.h"

#include <algorithm>
#include <cstring>

#include "database/storage/game_state.h"
#include "database/entities/jockey.h"
#include "database/entities/other_persons.h"
#include "database/entities/owner.h"
#include "database/entities/player_params.h"
#include "database/entities/ranch.h"
#include "database/entities/ranch_person.h"
#include "database/entities/trainer.h"
#include "framework/strings.h"
#include "framework/text_format.h"
#include "media/message_context.h"

namespace {

// Room for an alias or a ranch name, "代表：" or "牧場長：" and a name.
char g_SpeakerNameBuffer[96];

// The ranch manager's title after his ranch's name: "桜台牧場長" for a ranch called 牧場, so that
// the word does not come twice, "ひかりファーム場長" for the others.
void FormatRanchManagerTitle(char* out, size_t size, const char* ranchFullName, const char* person) {
    // The unit is the suffix length in bytes without the terminator: two double-byte characters,
    // so 4 in Shift-JIS.
    static const char kRanch[] = "牧場";
    const size_t length = std::strlen(ranchFullName), unit = sizeof kRanch - 1;
    // Where the last whole character before the final two starts: the suffix must begin on a
    // character, not on a trail byte that happens to match.
    size_t at = 0, lastStart = length;
    // Walks the name character by character from the front, because in Shift-JIS a byte looked at
    // from the end cannot be told apart as lead or trail. For 桜台牧場 (8 bytes) the walk stops at 0,
    // 2, 4 and 6; at 4 exactly 4 bytes remain, so lastStart becomes 4.
    while (at < length) {
        if (length - at == unit) lastStart = at;
        // A lead byte standing last in the string counts as one byte, so the walk ends at length
        // and never steps past the terminator.
        at += IsSjisLeadByte(static_cast<uint8_t>(ranchFullName[at])) && at + 1 < length ? 2 : 1;
    }
    // lastStart still equal to length means that no character starts exactly 4 bytes before the
    // end, as in a name shorter than that. A lastStart of 0 means the name is nothing but the
    // suffix; it goes to the other branch, as cutting it would leave no name at all.
    if (lastStart > 0 && lastStart < length && std::strcmp(ranchFullName + lastStart, kRanch) == 0) {
        char name[40];
        // Copies only the part before the suffix, because the format below writes 牧場 again as part
        // of the title. The count is capped at 39 to fit the 40-byte buffer.
        StrCopyN(name, ranchFullName, static_cast<uint32_t>(std::min(lastStart, sizeof name - 1)));
        FormatString(out, size, "%s牧場長：%s", name, person);
    } else {
        FormatString(out, size, "%s場長：%s", ranchFullName, person);
    }
}

}  // namespace

// Like the functions below, turns an id outside its table into the first person of the same kind,
// so the result stays inside that kind's range: TrainerSpeaker(221) is 561, while
// TrainerSpeaker(222) is 340 and not the first jockey, 562.
uint32_t OwnerSpeaker(uint32_t owner) { return owner < 238 ? owner : 0; }

uint32_t RanchPersonSpeaker(uint32_t person) {
    return kFirstRanchPersonSpeaker + (person < 102 ? person : 0);
}

uint32_t TrainerSpeaker(uint32_t trainer) { return kFirstTrainerSpeaker + (trainer < 222 ? trainer : 0); }

uint32_t JockeySpeaker(uint32_t jockey) { return kFirstJockeySpeaker + (jockey < 400 ? jockey : 0); }

uint32_t SpecialSpeaker(uint32_t person) { return kFirstSpecialSpeaker + (person < 6 ? person : 0); }

uint32_t SecretarySpeaker(uint32_t secretary) {
    return kFirstSecretarySpeaker + (secretary < 3 ? secretary : 0);
}

// Reads the player's secretary on each call instead of keeping the number, so a newly chosen
// secretary speaks from the next call on.
uint32_t CurrentSecretarySpeaker() { return SecretarySpeaker(GetPlayerSecretary()); }

// Call this before SpeakerName, SpeakerPortrait or SetSpeakerContext: they do not resolve 974
// themselves and treat it as nobody.
uint32_t ResolveSpeaker(uint32_t speaker) {
    return speaker == kSecretaryOfPlayerSpeaker ? CurrentSecretarySpeaker() : speaker;
}

// With no manager the stored value is 102, which is outside the ranch people, so the result is
// 238, the first of them, and not a "nobody" number.
uint32_t RanchManagerSpeaker() { return RanchPersonSpeaker(GetPersonValue(PersonField::PlayerRanchManager, 0)); }

// The tests climb through the ranges in order, so each one relies on the earlier ones having
// failed; that gives the lower bound and keeps the unsigned subtraction from wrapping. Speaker 345
// fails the tests against 238 and 340, passes the one against 562 and is read as trainer 345 - 340
// = 5. A new kind has to be inserted at its numeric place, here and in the two functions below.
const char* SpeakerName(uint32_t speaker) {
    if (speaker >= kNobodySpeaker) return nullptr;
    if (speaker < kFirstRanchPersonSpeaker) {
        const char* name = GetPersonText(PersonText::OwnerName, speaker);
        // Without an alias the table's own text is returned and the shared buffer is left
        // untouched, so only some results are overwritten by a later call.
        if (!GetPersonValue(PersonField::OwnerHasAlias, speaker)) return name;
        FormatString(g_SpeakerNameBuffer, "%s代表：%s", GetPersonText(PersonText::OwnerAlias, speaker), name);
        return g_SpeakerNameBuffer;
    }
    if (speaker < kFirstTrainerSpeaker) {
        const uint32_t person = speaker - kFirstRanchPersonSpeaker;
        const char* name = GetPersonText(PersonText::RanchPersonFullName, person);
        // Gives 98 for a person who runs no ranch. The range test below must stay ahead of the
        // name test, so that 98 is never used as a ranch id; the name's first byte can be read
        // because GetPersonText never returns null.
        int32_t ranch = GetPersonValue(PersonField::RanchOfPerson, person);
        // A ranch not yet named (the player's before he founds it) gives no title.
        if (ranch < 0 || ranch >= 98 || GetPersonText(PersonText::RanchName, ranch)[0] == 0) return name;
        // The ranch name comes from another table read: copy the person's name first.
        char own[40];
        FormatString(own, "%s", name);
        FormatRanchManagerTitle(g_SpeakerNameBuffer, sizeof g_SpeakerNameBuffer, GetPersonText(PersonText::RanchFullName, ranch),
                                own);
        return g_SpeakerNameBuffer;
    }
    if (speaker < kFirstJockeySpeaker) return GetPersonText(PersonText::TrainerFullName, speaker - kFirstTrainerSpeaker);
    if (speaker < kFirstSpecialSpeaker) return GetPersonText(PersonText::JockeyFullName, speaker - kFirstJockeySpeaker);
    if (speaker < kFirstSecretarySpeaker)
        return GetPersonText(PersonText::SpecialPersonFullName, speaker - kFirstSpecialSpeaker);
    if (speaker < kAuctioneerSpeaker)
        return GetPersonText(PersonText::SecretaryFullName, speaker - kFirstSecretarySpeaker);
    if (speaker < kUncleSpeaker) return "競売人";
    return "叔父";
}

// Uses the same ascending ladder as SpeakerName, so both must agree on the ranges.
int32_t SpeakerPortrait(uint32_t speaker) {
    if (speaker >= kNobodySpeaker) return 0;
    if (speaker < kFirstRanchPersonSpeaker) return GetPersonValue(PersonField::OwnerFace, speaker);
    if (speaker < kFirstTrainerSpeaker)
        return GetPersonValue(PersonField::RanchPersonPortrait, speaker - kFirstRanchPersonSpeaker);
    if (speaker < kFirstJockeySpeaker) return GetPersonValue(PersonField::TrainerFace, speaker - kFirstTrainerSpeaker);
    if (speaker < kFirstSpecialSpeaker) return GetPersonValue(PersonField::JockeyFace, speaker - kFirstJockeySpeaker);
    if (speaker < kFirstSecretarySpeaker)
        return GetPersonValue(PersonField::SpecialPersonFace, speaker - kFirstSpecialSpeaker);
    if (speaker < kAuctioneerSpeaker)
        return GetPersonValue(PersonField::SecretaryPicture, speaker - kFirstSecretarySpeaker);
    // Speakers 971 and 972 share one name but not one portrait: 971 shows 46 and 972 shows 47.
    if (speaker < kUncleSpeaker) return speaker == kAuctioneerSpeaker ? 46 : 47;
    return 586;
}

void SetSpeakerContext(uint32_t speaker) {
    constexpr uint32_t kSpeakerSlot = 3;
    // The auctioneer, the uncle and nobody have no table entry to select, so slot 3 keeps whatever
    // person was set before.
    if (speaker >= kAuctioneerSpeaker) return;
    if (speaker < kFirstRanchPersonSpeaker)
        SetMsgOwner(static_cast<uint16_t>(speaker), kSpeakerSlot);
    else if (speaker < kFirstTrainerSpeaker)
        SetMsgRanchPerson(static_cast<uint16_t>(speaker - kFirstRanchPersonSpeaker), kSpeakerSlot);
    else if (speaker < kFirstJockeySpeaker)
        SetMsgTrainer(static_cast<uint16_t>(speaker - kFirstTrainerSpeaker), kSpeakerSlot);
    else if (speaker < kFirstSpecialSpeaker)
        SetMsgJockey(static_cast<uint16_t>(speaker - kFirstJockeySpeaker), kSpeakerSlot);
    else if (speaker < kFirstSecretarySpeaker)
        SetMsgSpecialPerson(static_cast<uint16_t>(speaker - kFirstSpecialSpeaker), kSpeakerSlot);
    else
        SetMsgSecretary(static_cast<uint16_t>(speaker - kFirstSecretarySpeaker), kSpeakerSlot);
}

// ---- Reads of the people tables ----------------------------------------------------------------

int32_t GetPersonValue(PersonField field, uint32_t id) {
    switch (field) {
    case PersonField::OwnerFemale: return IsOwnerFemale(id);
    case PersonField::OwnerRanch: return static_cast<int32_t>(GetOwnerRanch(id));
    case PersonField::OwnerKind: return static_cast<int32_t>(GetOwnerKind(id));
    case PersonField::OwnerFace: return static_cast<int32_t>(GetOwnerFace(id));
    case PersonField::OwnerHasAlias: return HasOwnerAlias(id);
    case PersonField::RanchOfPerson:
        // Only the link from ranch to person is read, so the way back is a search over all 98
        // ranches on each call. The lowest ranch number wins if a person is listed twice.
        for (uint32_t ranch = 0; ranch < 98; ++ranch)
            if (GetRanchPerson(ranch) == id) return static_cast<int32_t>(ranch);
        return 98;
    case PersonField::RanchPersonFemale: return IsRanchPersonFemale(id);
    case PersonField::RanchPersonSkill2Rank: return static_cast<int32_t>(GetRanchPersonSkill2Rank(id));
    case PersonField::RanchPersonSkill3Rank: return static_cast<int32_t>(GetRanchPersonSkill3Rank(id));
    case PersonField::RanchPersonSkill4Rank: return static_cast<int32_t>(GetRanchPersonSkill4Rank(id));
    case PersonField::RanchPersonPortrait: return static_cast<int32_t>(GetRanchPersonPortrait(id));
    case PersonField::TrainerFemale: return IsTrainerFemale(id);
    case PersonField::TrainerSpeciality: return static_cast<int32_t>(GetTrainerSpeciality(id));
    case PersonField::TrainerFace: return static_cast<int32_t>(GetTrainerValue14(id));
    case PersonField::JockeyFrontTalent: return static_cast<int32_t>(GetJockeyFrontTalent(id));
    case PersonField::JockeyStalkTalent: return static_cast<int32_t>(GetJockeyStalkTalent(id));
    case PersonField::JockeyDeepCloseTalent: return static_cast<int32_t>(GetJockeyDeepCloseTalent(id));
    case PersonField::JockeyFace: return static_cast<int32_t>(GetJockeyFace(id));
    case PersonField::SpecialPersonFace: return static_cast<int32_t>(GetSpecialPersonFace(id));
    case PersonField::SecretaryPicture: return static_cast<int32_t>(GetSecretaryPicture(id));
    // The id plays no part here; callers pass 0.
    case PersonField::PlayerRanchManager: return static_cast<int32_t>(GetPlayerRanchManager());
    }
    // Reached only by a value that matches no case. Leaving out a default lets the compiler warn
    // when a new field is not handled above.
    return 0;
}

const char* GetPersonText(PersonText field, uint32_t id) {
    const char* text = nullptr;
    switch (field) {
    case PersonText::OwnerName: text = GetOwnerName(id); break;
    case PersonText::OwnerAlias: text = GetOwnerAlias(id); break;
    case PersonText::RanchPersonFullName: text = GetRanchPersonFullName(id); break;
    case PersonText::RanchName: text = GetRanchName(id); break;
    case PersonText::RanchFullName: text = GetRanchFullName(id); break;
    case PersonText::TrainerFullName: text = GetTrainerFullName(id); break;
    case PersonText::JockeyFullName: text = GetJockeyFullName(id); break;
    case PersonText::SpecialPersonFullName: text = GetSpecialPersonFullName(id); break;
    case PersonText::SecretaryFullName: text = GetSecretaryFullName(id); break;
    }
    // Turns a missing text into an empty one, so callers can test the first byte or pass the
    // result to %s without a null check.
    return text ? text : "";
}
