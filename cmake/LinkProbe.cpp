// LinkProbe.cpp — the program of a layer's link test: every object of the library is linked in beside
// it (cmake/LayerGuards.cmake), so that building this proves the library needs nothing from outside
// the libraries it may use.
int main() { return 0; }
