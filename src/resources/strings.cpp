#include "resources/resources.h"

// The colour dialog loads ids 0..17; their order is that of the colour
// indices it offers.
const StringTemplate ColorNameStrings[kStringCount] = {
    {0, "White"},      {1, "Black"},       {2, "Background"}, {3, "Blue"},
    {4, "Red"},        {5, "Pink"},        {6, "Green"},      {7, "Cyan"},
    {8, "Yellow"},     {9, "Neutral"},     {10, "Dark Gray"}, {11, "Dark Blue"},
    {12, "Dark Red"},  {13, "Dark Pink"},  {14, "Dark Green"}, {15, "Dark Cyan"},
    {16, "Brown"},     {17, "Pale Gray"},  {18, ""},          {19, ""},
    {20, ""},          {21, ""},           {22, ""},          {23, ""},
    {24, ""},          {25, ""},           {26, ""},          {27, ""},
    {28, ""},          {29, ""},           {30, ""},          {31, ""},
};
