/* Bit-fields of units in far memory and in eeprom, reached directly and
   through far pointers. */
#include "corpus.h"

/* Exercises one mixed-width bit-field structure in two memory spaces, far and eeprom. Fields are
   written directly or by setup through a far pointer, then folded singly or packed by digest.
   Where corpus.h defines FAR and EEPROM as empty, the same code runs on ordinary objects. */
struct dev {
    u8 ready : 1;
    u8 mode : 3;
    u8 level : 4;
    u16 rate : 10;
    u16 flags : 6;
    u32 low : 12;
    u32 high : 20;
};

FAR struct dev far_dev;
FAR struct dev far_devs[3];
EEPROM struct dev ee_dev;

/* The five fields get separate bit ranges, with flags at the bottom and ready at bit 31. low and
   high do not fit and are folded separately. */
static u32 digest(FAR struct dev *d)
{
    return (u32)d->ready << 31 | (u32)d->mode << 28 | (u32)d->level << 24 | (u32)d->rate << 8 | d->flags;
}

static const u16 rates[4] = {0, 301, 602, 1003};
/* setup and main pass table values through these globals, so a bit-field is stored from a variable
   in memory. */
u16 rate, flags;

/* k indexes rates directly and as 3 - k, so it must be 0 to 3. Wide values are cut: for k = 1,
   flags receives 602 and keeps 26. */
static void setup(FAR struct dev *d, u8 k)
{
    d->ready = k;
    d->mode = (u8)(k + 2);
    d->level = (u8)(k * 3);
    rate = rates[k];
    flags = rates[3 - k];
    d->rate = rate;
    d->flags = flags;
    d->low = (u32)k * 999;
    d->high = (u32)k * 77777UL;
}

int main(void)
{
    u8 i;
    far_dev.mode = 5;
    far_dev.level = 9;
    far_dev.ready = 1;
    far_dev.rate = 1000;
    far_dev.flags = 0x2A;
    far_dev.low = 0xABC;
    far_dev.high = 0xFEDCB;
    fold(far_dev.mode);
    fold(far_dev.level);
    fold(far_dev.ready);
    fold(far_dev.rate);
    fold(far_dev.flags);
    fold(far_dev.low);
    fold(far_dev.high);
    fold(far_dev.mode == 5);
    fold(far_dev.rate == 1000);
    far_dev.level += 3;
    far_dev.flags |= 0x11;
    far_dev.mode ^= 7;
    fold(digest(&far_dev));
    for (i = 0; i < 3; i++)
        setup(&far_devs[i], (u8)(i + 1));
    for (i = 0; i < 3; i++) {
        fold(digest(&far_devs[i]));
        fold(far_devs[i].low);
        fold(far_devs[i].high);
    }
    ee_dev.ready = 1;
    ee_dev.mode = 6;
    ee_dev.level = 12;
    ee_dev.rate = 777;
    ee_dev.flags = 0x15;
    ee_dev.low = 0x123;
    ee_dev.high = 0x54321;
    fold(ee_dev.ready);
    fold(ee_dev.mode);
    fold(ee_dev.level);
    fold(ee_dev.rate);
    fold(ee_dev.flags);
    fold(ee_dev.low);
    fold(ee_dev.high);
    i = 9;
    /* Rewrites level and rate; mode must still read 6 afterwards. */
    ee_dev.level = i;
    rate = rates[i & 3];
    ee_dev.rate = rate;
    fold(ee_dev.level);
    fold(ee_dev.rate);
    fold(ee_dev.mode);
    return corpus_result();
}
