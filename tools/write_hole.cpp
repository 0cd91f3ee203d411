// Writes the built-in hole, whose table is in the game's code, as a course
// file that the game reads back to the same course to the last bit.
//
//     write_hole FILE

#include <fstream>
#include <iostream>

#include "course/course_file.h"
#include "course/course_table.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: write_hole FILE\n";
        return 2;
    }
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out << formatCourse(builtInCourse());
    out.close();
    if (!out) {
        std::cerr << "write_hole: cannot write " << argv[1] << '\n';
        return 1;
    }
    return 0;
}
