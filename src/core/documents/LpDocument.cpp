/*
 * Works on one line set through a single pointer, whether the document created it or borrowed it
 * from a track that must outlive it.
 */
#include "documents/LpDocument.h"

#include "ailines/Lp.h"
#include "ailines/LpSet.h"

CLpDocument::CLpDocument() : m_Owned(std::make_unique<CLpSet>()), m_Lines(m_Owned.get()) {}

CLpDocument::CLpDocument(CLpSet& trackLines) : m_Lines(&trackLines) {}

CLpDocument::~CLpDocument() = default;

bool CLpDocument::OnOpenDocument(const std::string& path, ITreePanel& panel, TreeItem parent) {
    m_Lines->Open(path);
    m_Lines->m_Race->AddToTree(parent, panel);
    return true;
}
