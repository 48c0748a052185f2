// main.cpp — the letterloom executable: parses the command line and runs the chosen backend.
int main() { return 0; }
