#pragma once
// Enter at the base on the item under ShopCursor.
void ShopPurchase();
