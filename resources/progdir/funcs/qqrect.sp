; The rectangle board of the option months beside a profit-and-loss chart, in one link group.
[DEAFULTGP]
Name=期权矩形报价
ShowName=期权矩形报价
CmdNum=1
UnitNum=2
[STEP0]
UnitType=TGRECT_UNIT
ShowGpNo=2
IsCurrent=1
[STEP1]
SplitWhich=0
HowToSplit=1
SplitRatio=55
UnitType=QQYPGRAPH_UNIT
ShowGpNo=2
