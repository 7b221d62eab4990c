#pragma once

class Observer;

// Runs the host's section, wall or altitude editor on the record (it changes the record in
// place and answers true on OK); on OK the owning file is marked modified.
bool EditTrackRecord(Observer& record);
