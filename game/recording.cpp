/*
 * Collects the inputs of the round in play in one shared recording and turns them into replay text
 * when the round is won. Starting a round replaces the whole recording, which also clears the full
 * mark; until then a full recording ignores inputs and is not saved.
 */
#include "game/recording.h"

#include "game/best_round.h"
#include "game/process_state.h"
#include "game/state_files.h"
#include "physics/ball_mover.h"

namespace {

Recording current;

}  // namespace

void startRecording(const std::vector<RecordedInput>& remembered) {
    current = Recording{remembered, false};
}

void record(const RecordedInput& input) {
    if (current.full) {
        return;
    }
    // Exactly mostReplayInputs inputs fit; one more drops them all, as a round with inputs left
    // out would not replay.
    if (current.inputs.size() == mostReplayInputs) {
        current.full = true;
        current.inputs.clear();
        return;
    }
    current.inputs.push_back(input);
}

const Recording& recording() {
    return current;
}

void restoreRecording(const Recording& kept) {
    current = kept;
}

void resetRecording() {
    current = Recording{};
}

const std::vector<RecordedInput>& recordedInputs() {
    return current.inputs;
}

std::string bestReplayFile() {
    return playedHoleStateFile("best-round", ".replay");
}

std::string lastReplayFile() {
    return stateFile("last-round.replay");
}

std::string keepWonRound(int strokes, bool newBest) {
    if (current.full) {
        return "the round had more inputs than a replay file may hold";
    }
    const std::string text = formatReplay(
        Replay{QUINDLE_VERSION, rulesVersion, current.inputs, strokes, playedCourseIdentity()});
    // Checked before either write, so text that is too large leaves both files untouched.
    if (text.size() > largestReplayFile) {
        return "the round had more inputs than a replay file may hold";
    }
    std::string why = replaceStateFile(lastReplayFile(), text);
    if (newBest) {
        const std::string bestWhy = replaceStateFile(bestReplayFile(), text);
        // The best round is written even if the last round's file failed; the first failure is
        // returned.
        if (why.empty()) {
            why = bestWhy;
        }
    }
    return why;
}
