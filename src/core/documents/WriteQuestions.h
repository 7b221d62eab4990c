#pragma once

class CRavolaFile;

// Asks the user what a file's writer needs to know before it runs, and hands the answers to
// the writer as its options: for a 3DO file that may be a track's own, "Is this a Track 3do
// File". Files whose writers need nothing are left as they are. Every save of a document
// calls it just before the writer.
void AskBeforeWriting(CRavolaFile& file);
