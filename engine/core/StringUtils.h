// String helpers on NUL-terminated 8-bit strings: case-insensitive compare and
// hash, bounded copies, a tokeniser, formatted print and small text utilities.
#pragma once

#include <cstddef>
#include <cstdint>

char*       stringToUpper(char* str);
char*       stringToLower(char* str);
int         stringCompareNoCase(const char* a, const char* b);  // -1, 0 or 1
char*       stringCopy(char* dst, const char* src, int size);   // at most size - 1 characters, terminated
char*       stringAppend(char* dst, const char* src, int size); // whole text at most size - 1 characters
char*       stringDuplicate(const char* str);                   // release with delete[]
char*       stringFormat(char* buffer, int size, const char* format, ...) __attribute__((format(printf, 3, 4)));
uint32_t    stringHashNoCase(const char* str);
uint32_t    bufferChecksum(const void* bytes, size_t length);
bool        isPowerOfTwo(int n);
bool        isWhitespace(char c);               // tab, LF, CR and blank only
bool        charInSet(const char* set, char c); // never true for the terminator
const char* nextToken(char* dst, int size, const char* src, const char* delimiters);
bool        matchNameList(const char* name, const char* list); // "a;b*;c", "*" ends a prefix
int         splitWords(char* line, char** words, int count);
const char* s_readLineFromBuffer(const char* text, char* buffer, int size);
