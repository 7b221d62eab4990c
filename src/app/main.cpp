#include "EditorMain.h"

// stradel-editor [--recent FILE] [--open FILE...]
// Opens nothing at start, except the files after --open. --recent puts a file at the top of
// the recent-file list.
int main(int argc, char** argv) {
    return EditorMain(argc, argv);
}
