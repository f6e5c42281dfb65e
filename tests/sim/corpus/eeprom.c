/* Configuration kept in eeprom: words, longs and a structure written and
   read back, a write counter. */
#include "corpus.h"

struct settings { u8 mode; u16 threshold; u32 serial; };

EEPROM u8 ee_counter;
EEPROM u16 ee_words[4];
EEPROM u32 ee_total;
EEPROM struct settings ee_settings;

int main(void)
{
    struct settings s;
    u8 i;
    ee_counter = 0;
    for (i = 0; i < 4; i++) {
        ee_words[i] = (u16)(i * 1111u + 7);
        ee_counter++;
    }
    ee_total = 0;
    for (i = 0; i < 4; i++)
        ee_total += ee_words[i];
    s.mode = 3;
    s.threshold = 999;
    s.serial = 0xCAFEF00DUL;
    ee_settings = s;
    s.mode = 0;
    s = ee_settings;
    fold(ee_counter);
    fold(ee_total);
    fold(s.mode);
    fold(s.threshold);
    fold(s.serial);
    fold(ee_settings.threshold);
    return corpus_result();
}
