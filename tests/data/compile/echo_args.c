/* A Windows console program for the compile action tests: prints its arguments, one per line,
   and exits with code 2. */
#include <stdio.h>

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        printf("[%s]\n", argv[i]);
    return 2;
}
