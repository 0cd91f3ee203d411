/*
 * Checks the reading and writing of holes: the built-in hole's file against the table in the code,
 * a small well-made text, broken variants of that text, and paths that lead to no good hole.
 * parseCourse takes text made in memory, while readCourseFile is used where the path or the file
 * itself matters. Both give a CourseReading whose error is empty on success, so the tests look at
 * the error before they trust the course. The broken texts come from smallHole through replaced(),
 * so the line and piece numbers in the expected errors depend on the exact layout of smallHole.
 */
#include "course/course_file.h"

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "course/course_table.h"
#include "tests/support/bitmap_file.h"

namespace {

// Compares bytes, not values: 0.0 and -0.0 count as different here though == calls them equal, and
// a difference in the last bit shows. This holds only while Vector3 has no padding, whose bytes
// could differ between equal vectors.
bool sameBits(const Vector3& a, const Vector3& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Binary mode keeps line endings as they are on disk, which the byte-for-byte comparison with
// formatCourse needs. A file that cannot be opened gives an empty string, not an error.
std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The built-in hole as the build wrote it, read back by the game's reader, is
// the table in the code to the last bit, piece by piece and in order: the
// game plays the same hole from either.
TEST(CourseFileTest, TheBuiltInHolesFileReadsBackAsTheTable) {
    const std::string path = std::string(QUINDLE_BUILT_IN_HOLE);
    const CourseReading reading = readCourseFile(path);
    ASSERT_EQ(reading.error, "");
    const Course& read = reading.course;
    const Course& table = builtInCourse();
    EXPECT_EQ(read.name, table.name);
    EXPECT_EQ(read.par, table.par);
    EXPECT_TRUE(sameBits(read.start, table.start));
    EXPECT_TRUE(sameBits(read.putter, table.putter));
    for (std::size_t c = 0; c < 4; ++c) {
        EXPECT_TRUE(sameBits(read.cup[c], table.cup[c])) << "cup corner " << c + 1;
    }
    // Stops the test on a mismatch, because the loop below indexes both lists by the table's size.
    ASSERT_EQ(read.pieces.size(), table.pieces.size());
    for (std::size_t i = 0; i < table.pieces.size(); ++i) {
        SCOPED_TRACE("piece " + std::to_string(i + 1));
        const PieceData& a = read.pieces[i];
        const PieceData& b = table.pieces[i];
        EXPECT_EQ(a.cornerCount, b.cornerCount);
        // All four slots are compared even when cornerCount is 3, so the reader must leave the
        // same bits in a triangle's unused fourth corner as the table has.
        for (std::size_t c = 0; c < 4; ++c) {
            EXPECT_TRUE(sameBits(a.corners[c], b.corners[c])) << "corner " << c + 1;
        }
        EXPECT_TRUE(sameBits(a.color, b.color));
        EXPECT_EQ(a.divisions, b.divisions);
        EXPECT_TRUE(sameBits(a.colorA, b.colorA));
        EXPECT_TRUE(sameBits(a.colorB, b.colorB));
        EXPECT_EQ(a.hazard, b.hazard);
    }
    // Values that agree are not enough: writing the course just read must give back the file's own
    // bytes, spacing and number format included.
    EXPECT_EQ(formatCourse(read), fileText(path)) << "the file is the canonical text";
    EXPECT_EQ(courseIdentity(read), courseIdentity(table));
}

// A small hole that the reader takes; the cases below break one thing in it.
const std::string smallHole = R"(format = 1
name = "Small"
par = 3
start = [1, 0.5, 1]
putter = [1, 0.5, 1.2]
cup = [[2.9, 0.01, 2.9], [3.1, 0.01, 2.9], [3.1, 0.01, 3.1], [2.9, 0.01, 3.1]]

[[piece]]
corners = [[0, 0, 0], [4, 0, 0], [4, 0, 4], [0, 0, 4]]
color = [0, 1, 0]
checkerboard = { divisions = 4, colors = [[0, 1, 0], [0, 0.75, 0]] }

[[piece]]
corners = [[0, 0, 4], [4, 0, 4], [2, 1, 4]]
color = [0.5, 0.5, 0.5]
hazard = true
)";

// Changes only the first match. "[4, 0, 0]" therefore alters the first piece, and a text that
// occurs in both pieces needs more of its surroundings in `from` to reach the second.
std::string replaced(const std::string& from, const std::string& to) {
    std::string text = smallHole;
    const std::size_t at = text.find(from);
    // EXPECT rather than ASSERT, since ASSERT can only be used in a function that returns void. If
    // the text is not found, the replace below throws std::out_of_range, so a stale case cannot
    // pass unnoticed.
    EXPECT_NE(at, std::string::npos) << from;
    return text.replace(at, from.size(), to);
}

TEST(CourseFileTest, TakesAWellMadeHole) {
    const CourseReading reading = parseCourse(smallHole);
    ASSERT_EQ(reading.error, "");
    const Course& course = reading.course;
    EXPECT_EQ(course.name, "Small");
    EXPECT_EQ(course.par, 3);
    ASSERT_EQ(course.pieces.size(), 2u);
    EXPECT_EQ(course.pieces[0].cornerCount, 4);
    EXPECT_EQ(course.pieces[0].divisions, 4);
    // The first piece has no hazard key, and leaving it out means false.
    EXPECT_FALSE(course.pieces[0].hazard);
    EXPECT_EQ(course.pieces[1].cornerCount, 3);
    EXPECT_TRUE(course.pieces[1].hazard);

    // The identity is the content's: not its spacing or comments, but every bit.
    const std::string respaced = "# my hole\n" + replaced("par = 3", "par   =   3   # easy");
    EXPECT_EQ(courseIdentity(parseCourse(respaced).course), courseIdentity(course));
    // A name beyond ASCII is written with its escapes, and reads back the same.
    const CourseReading accented = parseCourse(replaced("\"Small\"", "\"Caf\\u00e9 \\U0001F3CC\""));
    ASSERT_EQ(accented.error, "");
    EXPECT_EQ(accented.course.name, "Caf\xc3\xa9 \xf0\x9f\x8f\x8c");
    EXPECT_NE(formatCourse(accented.course).find("name = \"Caf\\u00E9 \\U0001F3CC\""),
              std::string::npos);
    EXPECT_EQ(parseCourse(formatCourse(accented.course)).course.name, accented.course.name);
    // 1.0000000000000002 reads as the double next above 1, so a coordinate rounded anywhere on the
    // way to the identity would fail here.
    const std::string moved =
        replaced("start = [1, 0.5, 1]", "start = [1, 0.5, 1.0000000000000002]");
    EXPECT_NE(courseIdentity(parseCourse(moved).course), courseIdentity(course));
}

TEST(CourseFileTest, RefusesWithTheLineAndTheReason) {
    struct Case {
        const char* name;
        std::string text;
        // The start of the message if this begins with "line ", otherwise any part of it.
        std::string error;
    };
    const std::string piece =
        "\n[[piece]]\ncorners = [[0, 0, 0], [1, 0, 0], [1, 0, 1]]\ncolor = [0, 1, 0]\n";
    std::string manyPieces = smallHole;
    // smallHole already has two pieces, so this ends two above the limit. At 73 bytes a piece the
    // text stays far below 1 MiB, so the count is refused and not the length.
    for (std::size_t i = 0; i < mostCoursePieces; ++i) {
        manyPieces += piece;
    }
    const std::vector<Case> cases = {
        {"not TOML", "name = \n", "line 1: "},
        {"a byte beyond ASCII", replaced("par = 3", "par = 3 # \xc2\xa7"),
         "line 3: a byte that is not ASCII (write a letter beyond it as \\u and its four "
         "hexadecimal digits)"},
        {"an unknown key", replaced("par = 3", "par = 3\npar_ = 4"), "line 4: unknown key 'par_'"},
        {"an unknown key of a piece", replaced("hazard = true", "hazzard = true"),
         "line 16: unknown key 'hazzard'"},
        {"another format", replaced("format = 1", "format = 2"), "line 1: not a hole of format 1"},
        {"no cup",
         replaced("cup = [[2.9, 0.01, 2.9], [3.1, 0.01, 2.9], [3.1, 0.01, 3.1], [2.9, 0.01, 3.1]]",
                  ""),
         "the hole has no 'cup'"},
        {"no pieces", smallHole.substr(0, smallHole.find("[[piece]]")), "the hole has no 'piece'"},
        {"a piece without a colour", replaced("color = [0.5, 0.5, 0.5]\n", ""),
         "line 13: piece 2 has no 'color'"},
        {"an empty name", replaced("\"Small\"", "\"\""),
         "line 2: the name is not 1 to 60 bytes long"},
        {"a control character in the name", replaced("\"Small\"", "\"Sm\\u001ball\""),
         "line 2: the name holds a control character"},
        {"par 0", replaced("par = 3", "par = 0"),
         "line 3: the par is not a whole number from 1 to 20"},
        {"a par that is not whole", replaced("par = 3", "par = 3.5"),
         "line 3: the par is not a whole number from 1 to 20"},
        {"a number too large", replaced("[4, 0, 0]", "[1000.0001, 0, 0]"),
         "line 9: piece 1's corner 2 is not a number from -1000 to 1000"},
        {"an integer too large", replaced("[4, 0, 0]", "[-1001, 0, 0]"),
         "line 9: piece 1's corner 2 is not a number from -1000 to 1000"},
        {"not a number", replaced("start = [1, 0.5, 1]", "start = [1, nan, 1]"),
         "line 4: the start point is not a number from -1000 to 1000"},
        {"infinite", replaced("[0.5, 0.5, 0.5]", "[0.5, inf, 0.5]"),
         "line 15: piece 2's color is not a number from -1000 to 1000"},
        {"a text for a number", replaced("[0.5, 0.5, 0.5]", "[0.5, \"0.5\", 0.5]"),
         "line 15: piece 2's color is not a number"},
        {"two corners", replaced("[[0, 0, 4], [4, 0, 4], [2, 1, 4]]", "[[0, 0, 4], [4, 0, 4]]"),
         "line 14: piece 2's corners does not have 3 or 4 items"},
        {"a collinear triangle", replaced("[2, 1, 4]", "[2, 0, 4]"),
         "line 14: piece 2 has its corners on one line"},
        {"two corners in one place", replaced("[4, 0, 4], [0, 0, 4]]", "[4, 0, 4], [4, 0, 4]]"),
         "line 9: piece 1 has two corners in one place"},
        {"a four-cornered piece out of its plane",
         replaced("[0, 0, 4]]\ncolor = [0, 1, 0]", "[0, 0.000001, 4]]\ncolor = [0, 1, 0]"),
         "line 9: piece 1 has corners that are not in one plane"},
        {"a four-cornered piece with no area",
         replaced("[[0, 0, 0], [4, 0, 0], [4, 0, 4], [0, 0, 4]]",
                  "[[0, 0, 0], [4, 0, 0], [2, 0, 0], [1, 0, 0]]"),
         "line 9: piece 1 has no area"},
        {"a degenerate cup",
         replaced("[3.1, 0.01, 3.1], [2.9, 0.01, 3.1]]", "[3.1, 0.01, 2.9], [2.9, 0.01, 3.1]]"),
         "line 6: the cup has two corners in one place"},
        {"a checkered triangle",
         replaced("hazard = true",
                  "checkerboard = { divisions = 2, colors = [[0, 0, 0], [1, 1, 1]] }"),
         "line 16: piece 2 is a triangle, which has no checkerboard"},
        {"no divisions", replaced("divisions = 4", "divisions = 0"),
         "line 11: piece 1's checkerboard's divisions is not a whole number from 1 to 64"},
        {"a hazard that is not a flag", replaced("hazard = true", "hazard = 1"),
         "line 16: piece 2's hazard is not true or false"},
        {"pieces that are not tables",
         smallHole.substr(0, smallHole.find("[[piece]]")) + "piece = [3]\n",
         "line 8: 'piece' is not a list of [[piece]] tables"},
        {"a start point in a piece", replaced("start = [1, 0.5, 1]", "start = [1, 0.05, 1]"),
         "line 4: the ball on the start point touches piece 1"},
        {"too many pieces", manyPieces, "does not have 1 to 1000 pieces"},
        {"too long", smallHole + "#" + std::string(largestCourseFile, 'x') + "\n",
         "longer than 1 MiB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CourseReading reading = parseCourse(c.text);
        EXPECT_NE(reading.error.find(c.error), std::string::npos) << reading.error;
        // rfind with position 0 looks only at the beginning, so this asks whether the message
        // starts with the expected text. Nothing, not even a path, may stand before the line
        // number that parseCourse gives.
        if (c.error.rfind("line ", 0) == 0) {
            EXPECT_EQ(reading.error.rfind(c.error, 0), 0u) << reading.error;
        }
        // A refused text yields no pieces at all, even when the fault is in piece 2 and piece 1
        // was good.
        EXPECT_TRUE(reading.course.pieces.empty());
    }
}

TEST(CourseFileTest, ReadsOnlyARegularFileAndSaysWhichFailed) {
    const ScratchDirectory folder;
    const std::string pipe = folder.path() + "/pipe.toml";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    // A plain open of a named pipe for reading waits for a writer, and none comes here, so a
    // reader that did that would hang the test.
    EXPECT_EQ(readCourseFile(pipe).error, pipe + ": not a regular file") << "and it did not block";
    EXPECT_EQ(readCourseFile(folder.path()).error, folder.path() + ": not a regular file");
    const std::string missing = folder.path() + "/missing.toml";
    EXPECT_EQ(readCourseFile(missing).error, missing + ": No such file or directory");

    const std::string broken = folder.path() + "/broken.toml";
    // The unnamed stream is destroyed at the end of this statement, which writes out and closes
    // the file before it is read below.
    std::ofstream(broken) << replaced("par = 3", "par = 30");
    // readCourseFile puts the path before the message that parseCourse would give for the same
    // text.
    EXPECT_EQ(readCourseFile(broken).error,
              broken + ": line 3: the par is not a whole number from 1 to 20");
}

}  // namespace
