// mistakes.cpp: the entry point of zelvanor_mistakes_page, the page's module with every traced
// mistake in it.  Its one argument names the mistake to run:
//
//   const module = await createZelvanorMistakes({ ZELVANOR_STEPS: "/steps.jsonl", ... });
//   module.callMain(["eof_loop"]);

#include <cstring>
#include <iostream>

// Mistake: a mistake's name and the function that runs its main
struct Mistake {
    const char* name;
    int (*main)();
};

// table.h, which the build writes: each mistake's function, and MISTAKES, every mistake
#include "table.h"

// main: runs the mistake its argument names
int main(int argc, char** argv)
{
    if (argc == 2)
        for (const Mistake& m : MISTAKES)
            if (std::strcmp(argv[1], m.name) == 0)
                return m.main();
    std::cerr << "usage: zelvanor_mistakes_page NAME, where NAME is one of:";
    for (const Mistake& m : MISTAKES)
        std::cerr << " " << m.name;
    std::cerr << "\n";
    return 2;
}
