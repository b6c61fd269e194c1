// floor: a C++ program that only prints the banner, the cost every such program pays
#include <iostream>

int main()
{
    std::cout << "ZELVANOR" << std::endl << std::endl;
    return 0;
}
