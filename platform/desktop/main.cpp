// Desktop launcher (placeholder until the window and headless front ends land).
int main() { return 0; }
