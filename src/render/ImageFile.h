#pragma once

#include <QImage>

#include <string>

// Writes the image as PNG under a temporary name and renames it into place; false with the
// reason in `error` when it cannot.
bool SavePng(const QImage& image, const std::string& path, std::string& error);

// Makes sure a QGuiApplication exists (offscreen platform) so that fonts can be used.
void EnsureGuiApplication();
