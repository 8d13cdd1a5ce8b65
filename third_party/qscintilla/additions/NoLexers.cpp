// The Qt widget asks Scintilla's lexer catalogue to link every lexer in. This build leaves the lexers and
// the catalogue out, since the editor styles nothing, so there is nothing to link.
#include "Scintilla.h"

int Scintilla_LinkLexers()
{
    return 0;
}
