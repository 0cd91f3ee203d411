#pragma once

#include <cstddef>
#include <string>

#include "course/course.h"

// A hole kept as TOML text, to be played, shared and checked;
// docs/course-format.md describes the file.

// The version of the file's layout that this game writes and reads.
constexpr int courseFormatVersion = 1;
// A longer file, or one with more pieces, is refused.
constexpr std::size_t largestCourseFile = 1024 * 1024;  // bytes
constexpr std::size_t mostCoursePieces = 1000;
// No coordinate or colour component may lie farther from 0, world units.
constexpr double largestCourseNumber = 1000;

// The course as the file's canonical text: the fields in one order, every
// number written as the shortest decimal that reads back to the same double.
// Read back, it gives the same course to the last bit.
std::string formatCourse(const Course& course);

// A course read from text or a file; error says why it was refused ("line N:
// the reason", or a reason about the whole file) and is empty on success.
struct CourseReading {
    Course course;
    std::string error;
};

// Trusts nothing: the size and the number of pieces are limited, every field
// is checked (an unknown one is refused, so that a misspelt key is not
// silently ignored), numbers are finite and within ±largestCourseNumber, no
// piece is degenerate (a zero-length edge, no area, a four-cornered piece
// whose corners are not in one plane), the cup is such a piece too, and the
// ball on the start point touches no piece.
CourseReading parseCourse(const std::string& text);

// Reads a regular file of at most largestCourseFile bytes (a named pipe or a
// folder in its place is refused without blocking) and parses it; the error
// then begins with the path.
CourseReading readCourseFile(const std::string& path);

// The hole's identity: 16 hexadecimal digits of a hash of its canonical
// text, so that the same hole has it whatever its file's name, spacing or
// comments.
std::string courseIdentity(const Course& course);
