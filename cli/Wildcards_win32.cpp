// Windows shells pass "*.png" to the program unexpanded; the C runtime's
// start-up code expands such arguments into the matching files when the
// program asks for it with this variable. Quoted arguments and patterns
// that match nothing stay as they are.
extern "C" {
extern int _dowildcard;
int _dowildcard = -1;
}
