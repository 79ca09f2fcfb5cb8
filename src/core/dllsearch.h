// SPDX-FileCopyrightText: 2026 Tirmuna developers
// SPDX-License-Identifier: MIT

#pragma once

namespace Dll {

// On Windows, limits where the process looks for a DLL named without a
// folder to the program's own folder and System32: never the current folder
// or PATH, where anyone may leave a file of a name some library asks for by
// name alone (Qt's software OpenGL asks for opengl32sw). Called first thing
// in main(), before anything loads a library. Does nothing elsewhere.
void searchOnlyProgramFolderAndSystem();

} // namespace Dll
