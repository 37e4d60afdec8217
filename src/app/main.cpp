#include <cstdio>

int main() {
    std::puts("Lark");
    return 0;
}
