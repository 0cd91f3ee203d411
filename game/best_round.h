#pragma once

#include <string>

// The fewest strokes of any won round, kept between runs in one small file
// of the state folder (game/state_files.h) that holds the number and a newline.

// The most strokes a kept best round can have.
constexpr int mostBestStrokes = 9999;

// The state file of the played hole: NAME + EXTENSION for the built-in hole,
// NAME-IDENTITY + EXTENSION for another, so that each hole keeps its own.
std::string playedHoleStateFile(const std::string& name, const std::string& extension);

// playedHoleStateFile("best", "").
std::string bestRoundFile();

// The best round that the file holds, 1 to mostBestStrokes; 0 when there is
// none: the file is missing, empty, unreadable, not a regular file, or holds
// anything but one such number.
int readBestRound(const std::string& file);

// Replaces the file with one that holds the strokes, the safe way
// replaceStateFile writes. Returns why it failed; empty on success.
std::string writeBestRound(const std::string& file, int strokes);
