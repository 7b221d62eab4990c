#pragma once

class IDocumentFrame;
class QtTreePanel;
class TreeCommandMenu;

// "Import Model..." on a 3DO file's item and "Replace Texture..." on a mip's: the bridge makes
// the edit, the tree's commands do it through the file's document (one step to undo).
void RegisterImportTreeCommands(TreeCommandMenu& menu, QtTreePanel& panel, IDocumentFrame& frame);
