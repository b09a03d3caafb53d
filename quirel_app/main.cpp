#include <cstdio>

int main(int, char**) {
    std::puts("Folvane 0.1: the document engine is being built; there is no window yet.");
    return 0;
}
