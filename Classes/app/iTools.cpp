/*
 * Defines the switches' start values: both sounds on, English off.
 */
#include "app/iTools.h"

unsigned char iTools::isSound0 = 1;
unsigned char iTools::isMusic2 = 1;
unsigned char iTools::isEnglish = 0;
