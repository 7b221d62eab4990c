#pragma once

// Root of everything a Vector can own: a virtual destructor is all the lists need.
class ObjectRoot {
public:
    virtual ~ObjectRoot() = default;
};
