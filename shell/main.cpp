// Placeholder until this tool is written in this session.
int main() { return 0; }
