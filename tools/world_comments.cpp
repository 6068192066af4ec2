// The stallions' comments of the generated world, chosen by the game's own selector.
#include "tools/world_comments.h"

#include "framework/numbers.h"
#include "honours/stallion_comments.h"
#include "media/message_context.h"

namespace tools {

namespace {

// The message script's buffer, as the program's start-up opens it.
constexpr uint32_t kScriptBufferBytes = 32768;

}  // namespace

bool ChooseWorldComments(const std::string& folder, uint32_t seed, std::string& error) {
    // The texts decide which comments fit a stallion's name, so they come from the data set itself.
    CloseMessageScript();
    if (OpenMessageScript(kScriptBufferBytes) != 1) {
        error = "cannot open the message database " + folder + "/" + MessageScript::kFileName;
        return false;
    }
    {
        ScopedRandomSeed fixed(seed);
        SelectComments();
    }
    CloseMessageScript();
    return true;
}

}  // namespace tools
