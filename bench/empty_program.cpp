// A program that does nothing, linked as the game is: bench_start_up starts it beside the game, so
// the game's start is measured against what starting any program with its libraries costs.
int main() { return 0; }
