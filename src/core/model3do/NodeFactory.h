#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

class Node;
class NodeStatistics;
class NodeStream;

// Thrown by the factory on an unknown flavor code; the tree reader shows it and stops.
class C3doErrorException : public std::runtime_error {
public:
    explicit C3doErrorException(const std::string& text) : std::runtime_error(text) {}
    std::string Text() const { return what(); }
};

// Makes the node class of a flavor code (reading flavor 5's reference and subtype first).
// The stream may be null for every code but 5. Null for an unknown flavor-5 subtype. The node
// is counted in `counts`, or in the statistics of the read the stream belongs to.
Node* CreateNode(std::int32_t code, std::int32_t base, Node* parent, NodeStream* in,
                 NodeStatistics* counts = nullptr);
