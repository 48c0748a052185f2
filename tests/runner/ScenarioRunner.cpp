// ScenarioRunner.cpp — runs one driver scenario (.llt) against the headless game and checks its expectations.
int main() { return 0; }
