#pragma once

// The form asks for 宋体 (SimSun), which Linux does not have; the Song-style face of Noto CJK stands in
// for it, and every character is then drawn from the one face the form's geometry was made for.
void mapSongTypeface();
