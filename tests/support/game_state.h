#pragma once

class Platform;

// Every piece of the game's process-wide state back to how a fresh process
// has it, with the given platform set: the shell's state at zero, the camera
// and the club at their start, no ball or mover (what the setups made is
// deleted), no picture on screen, the input handlers at rest, the scorecard
// unstarted, and the overlay with no text service, no textures, the help
// hidden, no notice and the run's start at 0, no sound player and the sound
// on, the stroke preview shown with nothing flown, no replay recorded or
// watched. Every test that plays starts with it (directly, or through the
// GameTest fixture).
void resetGameState(Platform& running);
