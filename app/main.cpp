#include <cstdio>

int main(int, char**) {
    std::puts("Word Vesko");
    return 0;
}
