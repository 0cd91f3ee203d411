#pragma once

#include "course/course.h"

// The game's first hole, built in: 66 pieces, the blue strip between the
// fields (the sixth piece) its one hazard. Every shipped copy of it
// (holes/01-*.toml) is written from this table.
const Course& builtInCourse();
