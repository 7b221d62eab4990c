/*
 * Stores the user's answer on a 3DO file; when no question is needed, false replaces any earlier
 * answer.
 */
#include "documents/WriteQuestions.h"

#include "foundations/Host.h"
#include "model3do/C3do.h"

void AskBeforeWriting(CRavolaFile& file) {
    auto* object = dynamic_cast<C3do*>(&file);
    if (!object)
        return;
    object->m_WriteOptions.track3do =
        object->WantsTrack3doAnswer() && AskYesNo(kTrack3doQuestion, Question::Track3do);
}
