// The program that links every object of one floor with the floors below it
// alone (tests/CMakeLists.txt): it builds only when no floor calls one above.
int main() {
    return 0;
}
