#include "lists/windows/Liste.h"
#include "exchange/windows/Datenexport.h"
#include "ui/windows/clsGrid.h"
