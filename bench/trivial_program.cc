// A C++ program that does nothing, built and linked as the doors are: the
// yardstick for what starting a door costs.
int main() { return 0; }
