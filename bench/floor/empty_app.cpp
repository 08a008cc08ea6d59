// The floor of the first-frame benchmark: a program that does nothing, linked with every library
// the game links (process start and dynamic loading are all it costs).
int main() { return 0; }
