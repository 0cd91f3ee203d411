// libFuzzer target for the replay parser: the input is the whole file's
// text. Besides the sanitizers' checks it stops on a broken promise of the
// parser: a refusal without its line, or an accepted replay that breaks the
// limits or does not read back the same once written out again.

#include <cstddef>
#include <cstdint>
#include <string>

#include "game/replay_file.h"
#include "physics/ball_mover.h"
#include "tests/fuzz/promise.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const ReplayReading reading = parseReplay(text);
    if (!reading.error.empty()) {
        // A refusal names its line, but for a file with none.
        require(reading.error.rfind("line ", 0) == 0 ||
                (size == 0 && reading.error == "an empty file, not a replay"));
        return 0;
    }
    const Replay& replay = reading.replay;
    require(size <= largestReplayFile);
    require(replay.inputs.size() <= mostReplayInputs);
    require(replay.rulesVersion == rulesVersion);
    require(replay.strokes >= 1);
    const ReplayReading again = parseReplay(formatReplay(replay));
    require(again.error.empty());
    require(again.replay.inputs == replay.inputs && again.replay.strokes == replay.strokes &&
            again.replay.gameVersion == replay.gameVersion);
    return 0;
}
