#pragma once

#include <string>

// The fewest strokes of any won round, kept between runs in one small file
// that holds the number and a newline.

// The most strokes a kept best round can have.
constexpr int mostBestStrokes = 9999;

// $XDG_STATE_HOME/quindle-golf/best, or ~/.local/state/quindle-golf/best when
// XDG_STATE_HOME is unset or not an absolute path. Empty when neither that nor
// a home folder is known.
std::string bestRoundFile();

// The best round that the file holds, 1 to mostBestStrokes; 0 when there is
// none: the file is missing, empty, unreadable, not a regular file, or holds
// anything but one such number.
int readBestRound(const std::string& file);

// Replaces the file with one that holds the strokes, so that a crash or a
// full disk leaves either the old file or the new one, never a damaged one:
// the folders are made as needed, a temporary file beside it is written and
// synced, renamed over the old one, and the folder is synced. Returns why it
// failed; empty on success.
std::string writeBestRound(const std::string& file, int strokes);
