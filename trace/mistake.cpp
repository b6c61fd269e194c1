// mistake.cpp: the entry point of one traced mistake, a program of its own (mistakes-steps/NAME).
//
// The build names the function that runs the mistake's main, in its namespace, as
// ZELVANOR_MISTAKE_MAIN.

int ZELVANOR_MISTAKE_MAIN();

// main: runs the mistake
int main()
{
    return ZELVANOR_MISTAKE_MAIN();
}
